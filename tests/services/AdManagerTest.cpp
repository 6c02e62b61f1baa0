/*
 * Checks when the ad manager asks the ad SDK for ads, what state an ad unit is left in, and which
 * analytics events come out. A test builds a game world with a chosen network behaviour, applies
 * the remote ad settings and runs simulated time. It then reads the unit's state from the
 * manager's adapter and the calls from the journals, where each entry carries its time. The
 * helpers turn those times into gaps, since pacing is judged from one load call to the next.
 */
#include <gtest/gtest.h>

#include "services/CV_AdUtility.h"
#include "services/production/AdManager.h"
#include "tests/services/ServicesTestWorld.h"

namespace tidepool::services {
namespace {

using testing::JournalLines;
using testing::ServicesWorld;

// The static_cast is not checked at run time, so this needs a live game world whose ads service is
// the production manager.
production::MoPubAdManager& Adapter() {
    return static_cast<production::AdManager&>(Conveyo::Ads()).Adapter();
}

// Follows the request data without a null test, so the tests call it only after the ad settings
// have been applied.
AdRequestStatus InterstitialStatus() {
    return Adapter().InterstitialRequestData("int-1")->requestStatus;
}

std::vector<double> CallTimes(const std::filesystem::path& journal, const char* call) {
    std::vector<double> times;
    for (const auto& line : JournalLines(journal, call)) times.push_back(line["t"].get<double>());
    return times;
}

// Starts at the second entry, so n calls give n - 1 gaps, and none or one give an empty list.
std::vector<double> Gaps(const std::vector<double>& times) {
    std::vector<double> gaps;
    for (size_t i = 1; i < times.size(); ++i) gaps.push_back(times[i] - times[i - 1]);
    return gaps;
}

void ExpectGaps(const std::vector<double>& actual, const std::vector<double>& expected) {
    // ASSERT leaves this helper on a mismatch, which keeps the loop from reading past the shorter
    // list. The caller carries on.
    ASSERT_EQ(actual.size(), expected.size());
    // Calls happen on frames, so a gap may be off by up to 0.025 s, one and a half sixtieths of a
    // second.
    for (size_t i = 0; i < expected.size(); ++i)
        EXPECT_NEAR(actual[i], expected[i], 1.5 / 60.0) << "gap " << i;
}

// An error rate of zero matters as much as the fill rate: with it at 1 the same empty network
// reports adapter errors instead of no fill.
auto NoFill = [](ConveyoOptions& o) {
    o.sdk.ads.fillRate = 0.0;
    o.sdk.ads.errorRate = 0.0;
};

TEST(AdManager, AFailingInterstitialIsRetriedAtTheGapsMeasuredFromEachLoadCall) {
    ServicesWorld game({.options = NoFill});
    game.ApplyRemoteAdSettings();
    game.world.RunFor(0.8);
    ASSERT_EQ(CallTimes(game.Journal("ads"), "RequestInterstitialAd").size(),
              1u);  // at once once the SDK is up
    EXPECT_EQ(InterstitialStatus(), AdRequestStatus::REQUESTING);
    // The run ends at 110.8 s. Calls at about 0.5, 1.5, 16.5, 46.5, 76.5 and 106.5 s fit in, six
    // in all and so five gaps, and the last one still has time to be answered.
    game.world.RunFor(110.0);
    // 3, 1, 15, 30: the first wait has no earlier call to count from, then 1, 15 and every 30 s.
    ExpectGaps(Gaps(CallTimes(game.Journal("ads"), "RequestInterstitialAd")), {1, 15, 30, 30, 30});
    // Every answer was one "no fill" event.
    size_t noFills = 0;
    for (const auto& line : JournalLines(game.Journal("gameanalytics"), "NewDesignEvent"))
        noFills += line["eventId"] == "AD_INT_REQ_NO_FILL_Mopub";
    EXPECT_EQ(noFills, CallTimes(game.Journal("ads"), "RequestInterstitialAd").size());
}

TEST(AdManager, AOneEntryWaitListMakesEveryRetryWaitThatLongAfterThePreviousCall) {
    ServicesWorld game({.options = NoFill});
    game.ApplyRemoteAdSettings({5}, {5});
    // The single entry is used again for every retry: calls at about 0.5, 5.5, 10.5, 15.5 and 20.5
    // s give four gaps of 5 s.
    game.world.RunFor(21.0);
    ExpectGaps(Gaps(CallTimes(game.Journal("ads"), "RequestRewardedVideo")), {5, 5, 5, 5});
}

TEST(AdManager, NoAdsTextsInAnyLetterCaseAreNoFillAndOtherFailuresAreErrors) {
    struct Case {
        const char* error;
        AdRequestStatus expected;
        const char* event;
    } cases[] = {
        {"NO ADS FOUND.", AdRequestStatus::NO_FILL, "AD_INT_REQ_NO_FILL_Mopub"},
        {"There were No Ads For Ad Unit 'int-1'", AdRequestStatus::NO_FILL, "AD_INT_REQ_NO_FILL_Mopub"},
        {"Network timeout", AdRequestStatus::ERROR, "AD_INT_REQ_ERROR_Mopub"}};
    for (const auto& c : cases) {
        // The network stays silent so that the test can raise the failure itself, with the exact
        // text and while the load is known to be waiting.
        ServicesWorld game({.options = [](ConveyoOptions& o) { o.sdk.ads.neverAnswers = true; }});
        game.ApplyRemoteAdSettings();
        game.world.RunFor(0.8);
        ASSERT_EQ(InterstitialStatus(), AdRequestStatus::REQUESTING);
        game.Sdks().Ads().OnInterstitialFailedEvent.Raise("int-1", c.error);
        // Read without a frame in between, because the result state lasts only until the load
        // routine runs again.
        EXPECT_EQ(InterstitialStatus(), c.expected) << c.error;
        const auto events = JournalLines(game.Journal("gameanalytics"), "NewDesignEvent");
        EXPECT_EQ(events.back()["eventId"], c.event);
        game.world.Frame();
        EXPECT_EQ(InterstitialStatus(), AdRequestStatus::REQUESTING);  // back to waiting for the next call
    }
}

TEST(AdManager, ANeverAnsweredLoadStaysRequestingAndARestartStartsOver) {
    ServicesWorld game({.options = [](ConveyoOptions& o) { o.sdk.ads.neverAnswers = true; }});
    game.ApplyRemoteAdSettings();
    game.world.RunFor(60.0);
    EXPECT_EQ(InterstitialStatus(), AdRequestStatus::REQUESTING);
    CV_AdUtility::RequestInterstitialAd();  // a routine runs: ignored
    game.world.RunFor(1.0);
    // Neither the silence of a minute nor the extra request led to a second call.
    EXPECT_EQ(JournalLines(game.Journal("ads"), "RequestInterstitialAd").size(), 1u);

    Conveyo::Ads().Restart();
    EXPECT_EQ(InterstitialStatus(), AdRequestStatus::NONE);
    game.world.RunFor(3.5);  // the pacing object asks again; the wait counts from the old call
    // The journal covers the whole run, so the call from before the restart is one of the two.
    EXPECT_EQ(JournalLines(game.Journal("ads"), "RequestInterstitialAd").size(), 2u);
}

TEST(AdManager, SwitchingTheNetworkOffRefusesEverythingWhileTheUnitsKeepTheirStates) {
    ServicesWorld game;
    game.ApplyRemoteAdSettings();
    game.world.RunFor(1.5);
    // Both ads must be loaded first, or the refusals below would prove nothing about the switch.
    ASSERT_TRUE(CV_AdUtility::HasRewardedVideo());
    ASSERT_TRUE(CV_AdUtility::IsInterstitialReady());
    Conveyo::Ads().SetMopubStatus(false);
    EXPECT_FALSE(CV_AdUtility::HasRewardedVideo());
    EXPECT_FALSE(CV_AdUtility::IsInterstitialReady());
    // The switch is checked apart from the unit's state, so a loaded ad is hidden and not thrown
    // away.
    EXPECT_EQ(InterstitialStatus(), AdRequestStatus::FILLED);
    EXPECT_EQ(Adapter().RewardedRequestData("rew-1")->requestStatus, AdRequestStatus::FILLED);
    Conveyo::Ads().SetMopubStatus(true);
    // Available again at once, with no frame and no new load.
    EXPECT_TRUE(CV_AdUtility::HasRewardedVideo());
}

TEST(AdManager, OffTheNetworkTheLoadRoutinePollsWithoutCallingTheSdk) {
    ServicesWorld game;
    // Set before the settings are applied, so the first attempt already finds no network.
    game.Sdks().Environment().networkReachable = false;
    game.ApplyRemoteAdSettings();
    game.world.RunFor(10.0);
    EXPECT_TRUE(JournalLines(game.Journal("ads"), "RequestInterstitialAd").empty());
    // REQUESTING means that the load routine is running, not that the SDK has been called: the
    // journal is empty at this point.
    EXPECT_EQ(InterstitialStatus(), AdRequestStatus::REQUESTING);
    game.Sdks().Environment().networkReachable = true;
    // Enough for the routine to notice the network, make its call and get the ad, with no new
    // request from the test.
    game.world.RunFor(2.0);
    EXPECT_EQ(InterstitialStatus(), AdRequestStatus::FILLED);
}

TEST(AdManager, AsksWithinASecondAreOneOpportunityAndTheFirstOfTheRunSaysSo) {
    ServicesWorld game;
    game.ApplyRemoteAdSettings();
    game.world.RunFor(2.0);
    CV_AdUtility::ShowInterstitialAd("");
    // The asks fall at about 2.0, 2.5 and 5.5 s. The second is within a second of the first and is
    // not counted, so two opportunities remain.
    game.world.RunFor(0.5);
    CV_AdUtility::ShowInterstitialAd("");
    game.world.RunFor(3.0);
    CV_AdUtility::ShowRewardedAd("WheelRewarded");
    CV_AdUtility::ShowInterstitialAd("");

    std::vector<nlohmann::ordered_json> opportunities;
    for (const auto& line : JournalLines(game.Journal("firebase_analytics"), "LogEvent"))
        if (line["name"] == "AD_INT_OPP") opportunities.push_back(line);
    ASSERT_EQ(opportunities.size(), 2u);
    EXPECT_EQ(opportunities[0]["parameters"][0]["name"], "first");
    EXPECT_NEAR(opportunities[0]["parameters"][0]["value"].get<double>(), 2.0, 0.05);
    EXPECT_EQ(opportunities[1]["parameters"][0]["name"], "gap");
    // Measured from the counted ask at 2.0 s: 5.5 - 2.0 = 3.5. Counting from the ignored ask at
    // 2.5 s would give 3.0.
    EXPECT_NEAR(opportunities[1]["parameters"][0]["value"].get<double>(), 3.5, 0.05);

    std::vector<nlohmann::ordered_json> attribution;
    // The journal holds tokens in redacted form, so the expected token has to be redacted the same
    // way before comparing.
    for (const auto& line : JournalLines(game.Journal("attribution"), "TrackEvent"))
        if (line["eventToken"] == sdk::Secret::Redact("tok-int-opp")) attribution.push_back(line);
    ASSERT_EQ(attribution.size(), 2u);
    // Attribution parameters are text, unlike the numbers in the analytics event, so only the
    // leading "2." is compared.
    EXPECT_EQ(attribution[0]["callbackParameters"]["first"].get<std::string>().substr(0, 2), "2.");
    EXPECT_TRUE(attribution[1]["callbackParameters"].contains("gap"));
    // The rewarded ask is an opportunity of its own kind, and the first of its kind.
    bool rewardedFirst = false;
    for (const auto& line : JournalLines(game.Journal("firebase_analytics"), "LogEvent"))
        rewardedFirst |= line["name"] == "AD_REW_OPP" && line["parameters"][0]["name"] == "first";
    EXPECT_TRUE(rewardedFirst);
}

}  // namespace
}  // namespace tidepool::services
