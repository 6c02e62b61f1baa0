/*
 * Drives a simulated game to check when ads may show, how their outcomes are reported and how
 * attribution goals are reached. The AdPacing tests build a ServicesWorld, apply the remote ad
 * settings, let simulated time run and then count SDK calls in the journals that the world writes.
 * Time has to pass between asking for an ad and showing it, because loads, retries and closing
 * happen while the world runs. The AdGoals tests call the attribution utility directly and run no
 * frames, since its events are in the journal when the call returns.
 */
#include <gtest/gtest.h>

#include "engine/log/Log.h"
#include "services/CV_AdUtility.h"
#include "services/CV_AppTrackingAnalyticUtility.h"
#include "tests/services/ServicesTestWorld.h"

namespace tidepool::services {
namespace {

using testing::JournalLines;
using testing::ServicesWorld;

size_t Count(const std::filesystem::path& journal, const char* call) {
    return JournalLines(journal, call).size();
}

size_t CountEvents(const std::filesystem::path& gameAnalytics, const std::string& name) {
    size_t n = 0;
    for (const auto& line : JournalLines(gameAnalytics, "NewDesignEvent")) n += line["eventId"] == name;
    return n;
}

// The attribution journal holds redacted tokens, so the wanted token goes through the same Redact
// call before it is compared. A raw token would match nothing, and an expected count of zero would
// then pass without proving anything.
size_t CountTokens(const std::filesystem::path& attribution, const std::string& token) {
    size_t n = 0;
    for (const auto& line : JournalLines(attribution, "TrackEvent"))
        n += line["eventToken"] == sdk::Secret::Redact(token);
    return n;
}

// Keeps the arguments of one callback so that they can be checked after time has moved on.
struct WatchedAd {
    std::string unit, target;
    AdResult result;
};

TEST(AdPacing, NoInterstitialShowsInsideTheGapYetTheAskStillCountsForTheGoals) {
    ServicesWorld game;
    game.ApplyRemoteAdSettings();
    std::vector<WatchedAd> watched;
    // The callback writes to watched by reference, so watched is declared first and outlives the
    // subscription.
    auto subscription = CV_AdUtility::OnInterstitialAdWatched.Subscribe(
        [&](std::string unit, std::string target, AdResult result) {
            watched.push_back({unit, target, result});
        });

    game.world.RunFor(10.0);
    ASSERT_TRUE(CV_AdUtility::IsInterstitialReady());
    // True means that the ask was accepted, not that an ad appeared. Ten seconds is inside the
    // gap, so the journal has no show call, yet the goal points rise by 10.
    EXPECT_TRUE(CV_AdUtility::ShowInterstitialAd("level"));
    EXPECT_EQ(Count(game.Journal("ads"), "ShowInterstitialAd"), 0u);
    EXPECT_EQ(CV_AppTrackingAnalyticUtility::GetAppTrackingAdGoalPoints(), 10);

    // The wait is now 20 s, which is past the gap, so the same ask reaches the SDK and brings the
    // points to 20.
    game.world.RunFor(10.0);
    EXPECT_TRUE(CV_AdUtility::ShowInterstitialAd("level"));
    EXPECT_EQ(Count(game.Journal("ads"), "ShowInterstitialAd"), 1u);
    EXPECT_EQ(CV_AppTrackingAnalyticUtility::GetAppTrackingAdGoalPoints(), 20);
    EXPECT_FALSE(CV_AdUtility::IsInterstitialReady());  // the show consumed it

    game.world.RunFor(5.1);  // the simulated player closes it
    ASSERT_EQ(watched.size(), 1u);
    EXPECT_EQ(watched[0].unit, "int-1");
    EXPECT_EQ(watched[0].target, "");
    EXPECT_EQ(watched[0].result, AdResult::CLOSE);
    // The gap restarts when the ad closes, not when it opens. The ad closes about 5 s into the 5.1
    // s run, so the timer reads about 0.1; counted from the show it would read about 5.
    EXPECT_LT(game.pacing->InterstitalWaitTimer(), 0.2f);
    // One request loaded the ad that was shown, and the second follows its close.
    EXPECT_EQ(Count(game.Journal("ads"), "RequestInterstitialAd"), 2u);
    EXPECT_EQ(CountEvents(game.Journal("gameanalytics"), "AD_INT_SHOW_CLOSE_Mopub"), 1u);
    EXPECT_EQ(CountEvents(game.Journal("gameanalytics"), "AD_INT_START_Mopub"), 1u);

    // The show carried its load details to attribution.
    for (const auto& line : JournalLines(game.Journal("attribution"), "TrackEvent")) {
        if (line["eventToken"] != sdk::Secret::Redact("tok-int")) continue;
        EXPECT_EQ(line["callbackParameters"]["med"], "mopub");
        // The 0.5 s latency, answered at the next frame; the network's share is 0.1 s less.
        EXPECT_NEAR(std::stod(line["callbackParameters"]["respT"].get<std::string>()), 0.5, 0.03);
        EXPECT_EQ(line["callbackParameters"]["netRespT"], "0.40");
        EXPECT_EQ(line["callbackParameters"]["respT"].get<std::string>().size(), 4u);  // "0.00"
    }
    // The loop above checks nothing if no line matches, so this count proves that the parameters
    // of one event were really examined.
    EXPECT_EQ(CountTokens(game.Journal("attribution"), "tok-int"), 1u);
}

TEST(AdPacing, TheGapAndTheLoadsRunOnRealTimeWhileGameTimeStands) {
    // A fill rate of zero leaves each load without an ad, which keeps the retry schedule running
    // for the whole test.
    ServicesWorld game({.options = [](ConveyoOptions& o) { o.sdk.ads.fillRate = 0.0; }});
    game.world.Time().SetTimeScale(0.f);  // a paused level: the chest room stops game time
    game.ApplyRemoteAdSettings();
    game.world.RunFor(17.0);
    EXPECT_EQ(Count(game.Journal("ads"), "RequestInterstitialAd"), 3u);  // at once, +1 s, +15 s
    // Up to half a second of the 17 s may be missing from the timer. Measured in game time it
    // would have stayed at zero, because the time scale is zero.
    EXPECT_GE(game.pacing->InterstitalWaitTimer(), 16.5f);
    EXPECT_TRUE(game.pacing->CanShowInterstitial());
}

TEST(AdPacing, AShowGapOfZeroLetsEveryLoadedInterstitialShow) {
    ServicesWorld game;
    // With no gap, the first show passes after 1.5 s and the second about 6 s later. Under the gap
    // of the first test, where 10 s was still too early, both would be held back.
    game.remote->gap = 0;
    game.ApplyRemoteAdSettings();
    game.world.RunFor(1.5);
    CV_AdUtility::ShowInterstitialAd("");
    game.world.RunFor(5.1 + 1.1);  // closed, asked again, loaded again
    CV_AdUtility::ShowInterstitialAd("");
    EXPECT_EQ(Count(game.Journal("ads"), "ShowInterstitialAd"), 2u);
}

TEST(AdPacing, AnInterstitialThatFailsToStartEndsInErrorAndRestartsTheGapLikeAClosedOne) {
    // The network takes the request but gives no reply, so no ad loads until the test raises the
    // loaded event itself.
    ServicesWorld game({.options = [](ConveyoOptions& o) { o.sdk.ads.neverAnswers = true; }});
    game.remote->gap = 2;
    game.ApplyRemoteAdSettings();
    // Three seconds is longer than the gap of 2, so pacing does not hold back the show that is
    // meant to fail.
    game.world.RunFor(3.0);
    // The adapter hears "loaded" but the network has nothing to show: the show call throws.
    game.Sdks().Ads().OnInterstitialLoadedEvent.Raise("int-1");
    std::vector<AdResult> results;
    auto subscription = CV_AdUtility::OnInterstitialAdWatched.Subscribe(
        [&](std::string, std::string, AdResult result) { results.push_back(result); });
    engine::LogCapture log;
    // The exception does not escape. The ask still returns true, and the ERROR result has been
    // delivered by the time it returns, with no frame in between.
    EXPECT_TRUE(CV_AdUtility::ShowInterstitialAd(""));
    EXPECT_EQ(results, std::vector<AdResult>{AdResult::ERROR});
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning,
                             "MopubAdManager - interstitial show for ad unit 'int-1' failed: "
                             "\"ShowInterstitialAd: no interstitial loaded"));
    // Exactly zero can be expected because no time has passed since the failed show restarted the
    // gap.
    EXPECT_FLOAT_EQ(game.pacing->InterstitalWaitTimer(), 0.f);
    game.world.RunFor(3.1);  // 3 s after the previous call
    EXPECT_EQ(Count(game.Journal("ads"), "RequestInterstitialAd"), 2u);
}

TEST(AdPacing, RewardedOutcomesReachEveryHandlerAndOnlyTheirOwnLabelGrantsOnReward) {
    // Probabilities of 0 and 1 fix the outcome: reward 1 gives REWARD, close 1 gives CLOSE, and
    // with both at 0 the result is ERROR.
    struct Case {
        double reward, close;
        AdResult expected;
        const char* event;
    } cases[] = {{1.0, 0.0, AdResult::REWARD, "AD_REW_SHOW_REWARD_Mopub"},
                 {0.0, 1.0, AdResult::CLOSE, "AD_REW_SHOW_CLOSE_Mopub"},
                 {0.0, 0.0, AdResult::ERROR, "AD_REW_SHOW_ERROR_Mopub"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.event);
        ServicesWorld game({.options = [&c](ConveyoOptions& o) {
            o.sdk.ads.rewardProbability = c.reward;
            o.sdk.ads.closeProbability = c.close;
        }});
        game.ApplyRemoteAdSettings();
        game.world.RunFor(1.5);

        int wheelGrants = 0, bubbleGrants = 0;
        std::vector<std::string> heard;
        // Makes a callback for one label. It refers to heard and to the given counter, so both are
        // declared before the subscriptions that use them.
        auto handler = [&heard](const char* label, int& grants) {
            return [&heard, label, &grants](std::string, std::string from, AdResult result) {
                heard.push_back(std::string(label) + ":" + from);
                // An outcome goes to all subscribers, so the source must match as well as the
                // result. The bubble handler hears REWARD from WheelRewarded and still grants
                // nothing.
                if (from == label && result == AdResult::REWARD) ++grants;
            };
        };
        auto wheel = CV_AdUtility::OnRewardedAdWatched.Subscribe(handler("WheelRewarded", wheelGrants));
        auto bubble = CV_AdUtility::OnRewardedAdWatched.Subscribe(handler("MoneyBubble", bubbleGrants));
        std::vector<AdResult> results;
        auto outcome = CV_AdUtility::OnRewardedAdWatched.Subscribe(
            [&results](std::string, std::string, AdResult result) { results.push_back(result); });

        ASSERT_TRUE(CV_AdUtility::HasRewardedVideo());
        EXPECT_TRUE(CV_AdUtility::ShowRewardedAd("WheelRewarded"));
        // Counted after the show, so the one extra request expected below belongs to the time
        // after it.
        const size_t requestsBefore = Count(game.Journal("ads"), "RequestRewardedVideo");
        game.world.RunFor(5.1);
        EXPECT_EQ(results, std::vector<AdResult>{c.expected});
        EXPECT_EQ(heard,
                  (std::vector<std::string>{"WheelRewarded:WheelRewarded", "MoneyBubble:WheelRewarded"}));
        EXPECT_EQ(wheelGrants, c.expected == AdResult::REWARD ? 1 : 0);
        EXPECT_EQ(bubbleGrants, 0);
        for (const char* e :
             {"AD_REW_SHOW_REWARD_Mopub", "AD_REW_SHOW_CLOSE_Mopub", "AD_REW_SHOW_ERROR_Mopub"})
            EXPECT_EQ(CountEvents(game.Journal("gameanalytics"), e), std::string(e) == c.event ? 1u : 0u)
                << e;
        // The next video is asked for as soon as the outcome is in (the wait counts from the previous call).
        EXPECT_EQ(Count(game.Journal("ads"), "RequestRewardedVideo"), requestsBefore + 1);
        EXPECT_EQ(CV_AdUtility::RewardedFrom(), "WheelRewarded");
    }
}

TEST(AdPacing, ARewardedAskWithoutAVideoSendsOnlyTheOpportunity) {
    ServicesWorld game({.options = [](ConveyoOptions& o) { o.sdk.ads.fillRate = 0.0; }});
    game.ApplyRemoteAdSettings();
    game.world.RunFor(1.5);
    int heard = 0;
    auto subscription =
        CV_AdUtility::OnRewardedAdWatched.Subscribe([&](std::string, std::string, AdResult) { ++heard; });
    EXPECT_FALSE(CV_AdUtility::HasRewardedVideo());
    // False here, unlike the interstitial held back by the gap. With no video there is no callback
    // even 10 s later and no goal points, though the opportunity is recorded once.
    EXPECT_FALSE(CV_AdUtility::ShowRewardedAd("3MoreKeys"));
    game.world.RunFor(10.0);
    EXPECT_EQ(heard, 0);
    EXPECT_EQ(CountEvents(game.Journal("gameanalytics"), "AD_REW_OPP"), 1u);
    EXPECT_EQ(CV_AppTrackingAnalyticUtility::GetAppTrackingAdGoalPoints(), 0);
}

TEST(AdGoals, TenRewardedShowsFromAFreshInstallSendTheFirstGoalOnce) {
    ServicesWorld game;
    // Each call adds 25 points, so the tenth reaches 250 and the twelfth 300. The last two calls
    // show that a goal already sent is not sent again.
    for (int i = 0; i < 12; ++i) CV_AppTrackingAnalyticUtility::SetRewardedAdCount();
    EXPECT_EQ(game.store.GetInt("CV_AD_INT_COUNT"), 12);
    EXPECT_EQ(CV_AppTrackingAnalyticUtility::GetAppTrackingAdGoalPoints(), 300);
    EXPECT_EQ(CV_AppTrackingAnalyticUtility::GetAppTrackingAdGoalIndex(), 1);
    EXPECT_EQ(CountTokens(game.Journal("attribution"), "tok-goal-1"), 1u);
    EXPECT_EQ(CountTokens(game.Journal("attribution"), "tok-goal-2"), 0u);
}

TEST(AdGoals, PointsJumpingPastTwoThresholdsSendBothGoalsInOrder) {
    ServicesWorld game(
        {.options = [](ConveyoOptions& o) { o.assets->CV_AppTrackingConfig.RewardedPoint = 220; },
         .store =
             [](engine::SettingsStore& s) {
                 // From 390 points with one goal already sent, a single call adds 220 and gives
                 // 610. That moves the index from 1 to 3, and both goals passed on the way are
                 // sent.
                 s.SetInt("AppTrackingAdGoalPoints", 390);
                 s.SetInt("AppTrackingAdGoalIndex", 1);
             }});
    CV_AppTrackingAnalyticUtility::SetRewardedAdCount();
    EXPECT_EQ(CV_AppTrackingAnalyticUtility::GetAppTrackingAdGoalIndex(), 3);
    std::vector<std::string> tokens;
    for (const auto& line : JournalLines(game.Journal("attribution"), "TrackEvent"))
        tokens.push_back(line["eventToken"].get<std::string>());
    EXPECT_EQ(tokens, (std::vector<std::string>{sdk::Secret::Redact("tok-goal-2"),
                                                sdk::Secret::Redact("tok-goal-3")}));
    CV_AppTrackingAnalyticUtility::SetRewardedAdCount();  // every goal is spent
    EXPECT_EQ(JournalLines(game.Journal("attribution"), "TrackEvent").size(), 2u);
}

TEST(AdGoals, TheGenericEventRefusesAnEmptyTokenAndKeepsItsParameterOrder) {
    ServicesWorld game;
    engine::LogCapture log;
    CV_AppTrackingAnalyticUtility::SendAppTrackingAnalyticEvent("", {{"CT", "x"}});
    EXPECT_TRUE(
        log.Contains(engine::LogLevel::Error, "Send App Tracking Analytic error \"EVENT TOKEN IS EMPTY\""));
    CV_AppTrackingAnalyticUtility::SendAppTrackingAnalyticEvent("tok-rc", {{"CT", "B"}, {"AV", "1.0.3"}});
    const auto lines = JournalLines(game.Journal("attribution"), "TrackEvent");
    // One line for two calls shows that the empty token was logged as an error and sent nothing.
    ASSERT_EQ(lines.size(), 1u);
    // The parameters go in as CT, then AV. Sorted keys would put AV first, so finding CT at the
    // front shows that the order was kept.
    EXPECT_EQ(lines[0]["callbackParameters"].begin().key(), "CT");
    EXPECT_EQ(lines[0]["callbackParameters"]["AV"], "1.0.3");
}

}  // namespace
}  // namespace tidepool::services
