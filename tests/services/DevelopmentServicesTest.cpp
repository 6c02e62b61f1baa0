/*
 * Runs the services with developmentServices switched on, where simulated ones answer in place of
 * the SDKs. Three tests go through a ServicesWorld and the static entry points, and there an ad
 * show has reported its result by the time the call returns. The last test builds the simulated
 * MoPub adapter by itself in a bare world, where an ad must first be requested and waited for.
 * Outcomes are drawn from a seeded source, so a run can be repeated exactly.
 */
#include <gtest/gtest.h>

#include "engine/log/Log.h"
#include "services/CV_AdUtility.h"
#include "services/CV_AnalyticsUtility.h"
#include "services/RoutineRunner.h"
#include "services/development/MoPubAdManager.h"
#include "tests/services/ServicesTestWorld.h"

namespace tidepool::services {
namespace {

using testing::ServicesWorld;

// Gives a callback for the options member of ServicesSetup. The world calls it after filling in
// its own defaults, so these two settings win. The seed is captured by value because the callback
// outlives this call.
auto Development(std::uint32_t seed) {
    return [seed](ConveyoOptions& o) {
        o.developmentServices = true;
        o.developmentSeed = seed;
    };
}

// Plays the given number of rewarded ads in a new world and returns their results in order, so two
// calls with the same seed can be compared element by element.
std::vector<AdResult> RewardedOutcomes(std::uint32_t seed, int shows) {
    ServicesWorld game({.options = Development(seed)});
    game.world.Frame();
    std::vector<AdResult> results;
    auto subscription =
        CV_AdUtility::OnRewardedAdWatched.Subscribe([&](std::string, std::string from, AdResult result) {
            // The second string is the placement passed to ShowRewardedAd; results for other
            // placements would not be counted.
            if (from == "MoneyBubble") results.push_back(result);
        });
    for (int i = 0; i < shows; ++i) {
        // No frame runs between the shows, so the next video has to be ready as soon as the last
        // one has ended.
        EXPECT_TRUE(CV_AdUtility::HasRewardedVideo());
        EXPECT_TRUE(CV_AdUtility::ShowRewardedAd("MoneyBubble"));  // answered at once
    }
    return results;
}

TEST(DevelopmentServices, RewardedOutcomesAreDrawnFromTheSeededSourceAboutOneInNineCloses) {
    const auto first = RewardedOutcomes(3, 900);
    ASSERT_EQ(first.size(), 900u);
    const auto closes = std::count(first.begin(), first.end(), AdResult::CLOSE);
    const auto rewards = std::count(first.begin(), first.end(), AdResult::REWARD);
    // The sum leaves no room for a third outcome such as ERROR, which the adapter in the last test
    // does produce.
    EXPECT_EQ(closes + rewards, 900);
    // A share of 0.11 means 99 closes in 900 shows, and the tolerance of 0.03 accepts about 72 to
    // 126.
    EXPECT_NEAR(static_cast<double>(closes) / 900.0, 11.0 / 100.0, 0.03);
    // The whole sequence is compared, not just the totals: the same seed must repeat it and
    // another seed must change it.
    EXPECT_EQ(first, RewardedOutcomes(3, 900));
    EXPECT_NE(first, RewardedOutcomes(4, 900));
}

TEST(DevelopmentServices, InterstitialsEndAtOnceUnlessSwitchedOffAndConsentIsAlwaysGiven) {
    ServicesWorld game({.options = Development(1)});
    game.world.RunFor(2.5);
    std::vector<AdResult> results;
    auto subscription = CV_AdUtility::OnInterstitialAdWatched.Subscribe(
        [&](std::string, std::string, AdResult result) { results.push_back(result); });
    EXPECT_TRUE(CV_AdUtility::ShowInterstitialAd(""));
    EXPECT_EQ(results, std::vector<AdResult>{AdResult::CLOSE});
    // Once switched off, a show returns false and listeners hear nothing, so the count of results
    // stays at 1.
    Conveyo::Ads().DisableInterstitial();
    EXPECT_FALSE(CV_AdUtility::ShowInterstitialAd(""));
    EXPECT_EQ(results.size(), 1u);
    EXPECT_TRUE(Conveyo::GDPR().CanCollectPersonalInfo());
    EXPECT_EQ(Conveyo::GDPR().GetCurrentConsentStatus(), Consent::Status::Consented);
    EXPECT_TRUE(game.Sdks().Environment().dataFolder.empty() ||
                !std::filesystem::exists(game.Journal("ads")));  // no SDK was called
}

TEST(DevelopmentServices, SimulatedAnalyticsChecksCallsAndSendsNothing) {
    engine::LogCapture log;
    ServicesWorld game({.options = Development(1)});
    game.world.Frame();
    // A bool is not an accepted parameter type. This call must log the plain message, and the
    // later one with a value must log the message that ends in the key "won".
    CV_AnalyticsUtility::SendEventWithParameters("GD_Flag", {{"won", true}});
    Conveyo::Analytics().SendEvent("GD_Score", nullptr, 1.f);
    const AnalyticParameters flagged{{"won", false}};
    Conveyo::Analytics().SendEvent("GD_Score", &flagged, 1.f);
    // The platform list is empty, which is reported as an error of its own.
    Conveyo::Analytics().SendEvent("GD_Nowhere", std::vector<AnalyticPlatform>{});
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error,
                             "SendEvent - Parameter type must be string, float, double, int, long"));
    EXPECT_TRUE(
        log.Contains(engine::LogLevel::Error,
                     "SendEvent with Value - Parameter type must be string, float, double, int, long : won"));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "You should have at least one AnalyticPlatform"));
    EXPECT_FALSE(std::filesystem::exists(game.Journal("gameanalytics")));
    EXPECT_FALSE(std::filesystem::exists(game.Journal("firebase_analytics")));
}

TEST(DevelopmentServices, TheSimulatedAdapterFillsBannersAndCanEndARewardedShowInError) {
    engine::World world;
    engine::RandomSource random(5);
    auto& host = RoutineRunner::Create(world.MainScene().CreateGameObject("Host"), "Runner");
    development::MoPubAdManager adapter(random, world.Time(), [] { return true; });
    adapter.Initialize(host, "r", true);
    adapter.SetStatus(true);
    adapter.SetRewardedRequestIntervals({2});
    adapter.SetupRewardedAdUnits({"r"});
    adapter.SetupBannerAdUnits({"b"});

    float bannerHeight = 0;
    auto banner = adapter.OnBannerLoadedEvent.Subscribe([&](std::string, float h) { bannerHeight = h; });
    adapter.RequestBanner("b", AdPosition::BottomCenter);
    world.RunFor(5.0);
    EXPECT_TRUE(adapter.IsBannerReady("b"));
    // The height starts at 0, so 50 also proves that the loaded event was raised.
    EXPECT_FLOAT_EQ(bannerHeight, 50.f);

    std::map<AdResult, int> outcomes;
    auto shown = adapter.OnRewardedVideoShowEvent.Subscribe(
        [&](std::string, std::string, AdResult r) { ++outcomes[r]; });
    // Each round goes through the full cycle: the request sets REQUESTING, the world runs until a
    // video is there, and the show puts the status back to NONE before it returns.
    for (int i = 0; i < 200; ++i) {
        adapter.RequestRewardedVideo("r");
        EXPECT_EQ(adapter.RewardedRequestData("r")->requestStatus, AdRequestStatus::REQUESTING);
        while (!adapter.HasRewardedVideo("r")) world.RunFor(2.0);
        adapter.ShowRewardedVideo("r", "WaterBall");
        EXPECT_EQ(adapter.RewardedRequestData("r")->requestStatus, AdRequestStatus::NONE);
    }
    // Indexing the map adds a zero for an outcome that never came, so a missing one fails the
    // check instead of being skipped.
    EXPECT_GT(outcomes[AdResult::ERROR], 0);
    EXPECT_GT(outcomes[AdResult::CLOSE], 0);
    // More than 140 rewards in 200 shows leaves at most 59 for closes and errors together.
    EXPECT_GT(outcomes[AdResult::REWARD], 140);
}

}  // namespace
}  // namespace tidepool::services
