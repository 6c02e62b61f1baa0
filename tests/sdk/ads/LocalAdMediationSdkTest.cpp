/*
 * Checks the simulated ad SDK on the world's virtual clock, from initialisation through loading
 * and showing to expiry. Latencies are pinned and odds set to 0 or 1 where an exact outcome is
 * wanted, so a test can step to just before an answer is due, see nothing, then step past it.
 * Results are read in two ways: from event subscriptions, and from the journal file the SDK writes
 * in a temporary folder. Tests that need several configurations build a separate world and SDK for
 * each.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "engine/core/World.h"
#include "sdk/ads/LocalAdMediationSdk.h"
#include "sdk/consent/LocalConsentDialog.h"
#include "tests/sdk/SdkTestSupport.h"

namespace tidepool::sdk {
namespace {

using testing::JournalLines;
using testing::Notifications;

class AdSdkTest : public ::testing::Test {
protected:
    // Equal bounds fix the load latency at exactly 1 second, which the time steps in the tests
    // rely on.
    AdSdkTest() {
        environment.dataFolder = folder.Path();
        environment.ads.minLatencySeconds = environment.ads.maxLatencySeconds = 1.0;
    }

    // Builds the SDK on first use, so a test can still change the environment before its first
    // call. The consent dialog comes first because the SDK's constructor takes a reference to it.
    LocalAdMediationSdk& Sdk() {
        if (!_sdk) {
            _consent = std::make_unique<LocalConsentDialog>(world, environment);
            _sdk = std::make_unique<LocalAdMediationSdk>(world, environment, *_consent);
        }
        return *_sdk;
    }

    // Registers one ad unit per format and runs just past the initialisation latency. Settings
    // that must be in place when the SDK is built have to be made before this call.
    void Initialise() {
        AdSdkConfiguration configuration;
        configuration.adUnitId = "int-1";
        Sdk().InitializeSdk(configuration);
        Sdk().LoadInterstitialPluginsForAdUnits({"int-1"});
        Sdk().LoadRewardedVideoPluginsForAdUnits({"rew-1"});
        Sdk().LoadBannerPluginsForAdUnits({"ban-1"});
        world.RunFor(environment.ads.initialisationSeconds + 0.05);
        ASSERT_TRUE(Sdk().IsSdkInitialized());
    }

    std::filesystem::path Journal() const { return folder.Path() / "sdk" / "ads.jsonl"; }

    // Members are destroyed in reverse order, so the folder is removed last, after the SDK that
    // writes into it and the world have gone.
    testing::TempFolder folder;
    SdkEnvironment environment;
    engine::World world;

private:
    std::unique_ptr<LocalConsentDialog> _consent;
    // Declared after _consent so that it is destroyed before the dialog it was given.
    std::unique_ptr<LocalAdMediationSdk> _sdk;
};

TEST_F(AdSdkTest, AnswersInitialisationAfterItsLatencyAndRefusesLoadsBeforeIt) {
    std::string initialisedWith;
    auto subscription =
        Sdk().OnSdkInitializedEvent.Subscribe([&](std::string unit) { initialisedWith = unit; });
    AdSdkConfiguration configuration;
    configuration.adUnitId = "int-1";
    configuration.mediatedNetworks.push_back({"TikTok",
                                              "com.mopub.mobileads.TiktokAudienceAdAdapterConfiguration",
                                              {},
                                              {{"appKey", Secret("tiktok-very-secret-key")}}});
    Sdk().InitializeSdk(configuration);
    Sdk().LoadInterstitialPluginsForAdUnits({"int-1"});
    // The ad unit is already registered, so what makes the request throw is that initialisation
    // has not been answered yet.
    EXPECT_THROW(Sdk().RequestInterstitialAd("int-1", "", ""), std::logic_error);

    // Stops 0.05 s short of the answer; the next 0.1 s ends 0.05 s past it.
    world.RunFor(environment.ads.initialisationSeconds - 0.05);
    EXPECT_TRUE(initialisedWith.empty());
    world.RunFor(0.1);
    EXPECT_EQ(initialisedWith, "int-1");
    // After initialisation a request for an unregistered unit is refused with a type of its own.
    // std::invalid_argument derives from std::logic_error, so this check is narrower than the one
    // above.
    EXPECT_THROW(Sdk().RequestInterstitialAd("unknown", "", ""), std::invalid_argument);

    // Reads the whole journal as raw text, so the key would be found in whatever field it turned
    // up. The marker shows that the value was replaced and not just left out.
    std::stringstream text;
    text << std::ifstream(Journal()).rdbuf();
    EXPECT_EQ(text.str().find("tiktok-very-secret-key"), std::string::npos);
    EXPECT_NE(text.str().find("<redacted #"), std::string::npos);
}

TEST_F(AdSdkTest, LoadAnswersFollowTheConfiguredOddsAfterTheLatency) {
    struct Case {
        double fillRate, errorRate;
        bool reachable;
        std::string expectedError;  // empty: loaded
    } cases[] = {
        {1.0, 0.0, true, ""},
        {0.0, 0.0, true, "No ads found."},
        {0.0, 1.0, true, "Network adapter error: the mediated network answered with an invalid response."},
        {1.0, 0.0, false, "Network connection unavailable."}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expectedError);
        engine::World localWorld;
        SdkEnvironment env = environment;
        env.ads.fillRate = c.fillRate;
        env.ads.errorRate = c.errorRate;
        env.networkReachable = c.reachable;
        env.dataFolder.clear();
        LocalConsentDialog consent(localWorld, env);
        LocalAdMediationSdk sdk(localWorld, env, consent);
        sdk.InitializeSdk({"int-1", AdSdkLogLevel::None, true, {}});
        sdk.LoadInterstitialPluginsForAdUnits({"int-1"});
        localWorld.RunFor(1.0);

        std::vector<std::string> heard;
        float networkSeconds = -1;
        auto loaded =
            sdk.OnInterstitialLoadedEvent.Subscribe([&](std::string) { heard.push_back("loaded"); });
        auto failed =
            sdk.OnInterstitialFailedEvent.Subscribe([&](std::string, std::string e) { heard.push_back(e); });
        auto response =
            sdk.OnAdapterResponseTimeEvent.Subscribe([&](std::string, float s) { networkSeconds = s; });
        sdk.RequestInterstitialAd("int-1", "", "");
        // The answer is due at 1.0 s: nothing may be heard at 0.95 s, and exactly one answer at
        // 1.05 s.
        localWorld.RunFor(0.95);
        EXPECT_TRUE(heard.empty());
        localWorld.RunFor(0.1);
        ASSERT_EQ(heard.size(), 1u);
        EXPECT_EQ(heard[0], c.expectedError.empty() ? "loaded" : c.expectedError);
        if (c.expectedError.empty()) {
            // The time reported for the adapter is shorter than the full latency: 0.9 s of the 1.0
            // s. The starting value of -1 would fail here if no event came.
            EXPECT_NEAR(networkSeconds, 0.9f, 1e-4f);
        }
    }
}

TEST_F(AdSdkTest, TheSameSeedGivesTheSameFillsAndLatencies) {
    // Runs one seed in a world of its own, so that two runs with the same seed share no state.
    auto run = [&](std::uint32_t seed) {
        engine::World localWorld;
        SdkEnvironment env = environment;
        env.dataFolder.clear();
        env.ads.seed = seed;
        env.ads.fillRate = 0.5;
        env.ads.minLatencySeconds = 0.2;
        env.ads.maxLatencySeconds = 2.0;
        LocalConsentDialog consent(localWorld, env);
        LocalAdMediationSdk sdk(localWorld, env, consent);
        sdk.InitializeSdk({"r", AdSdkLogLevel::None, true, {}});
        sdk.LoadRewardedVideoPluginsForAdUnits({"r"});
        localWorld.RunFor(1.0);
        // Storing the frame with a sign puts latency and outcome in one number: 150 is a load at
        // frame 150, -150 a failure there. Comparing two lists then compares both at once.
        std::vector<long> answers;  // frame of the answer, signed by its outcome
        auto loaded = sdk.OnRewardedVideoLoadedEvent.Subscribe(
            [&](std::string) { answers.push_back(localWorld.Time().FrameCount()); });
        auto failed = sdk.OnRewardedVideoFailedEvent.Subscribe(
            [&](std::string, std::string) { answers.push_back(-localWorld.Time().FrameCount()); });
        for (int i = 0; i < 12; ++i) {
            sdk.RequestRewardedVideo("r", {}, "", "", 99999, 99999, "");
            // Longer than the 2.0 s maximum latency, so each request is answered before the next
            // is made and 12 requests give 12 answers.
            localWorld.RunFor(2.1);
        }
        return answers;
    };
    const auto first = run(11);
    EXPECT_EQ(first.size(), 12u);
    EXPECT_EQ(first, run(11));
    EXPECT_NE(first, run(12));
    // With a fill rate of 0.5 the seed must have drawn both outcomes, otherwise matching lists
    // would say little about the fill draw.
    EXPECT_TRUE(std::any_of(first.begin(), first.end(), [](long a) { return a > 0; }));
    EXPECT_TRUE(std::any_of(first.begin(), first.end(), [](long a) { return a < 0; }));
}

TEST_F(AdSdkTest, RewardedShowsEndAsDrawnAndAlwaysClose) {
    struct Case {
        double reward, close;
        std::vector<std::string> expected;
    } cases[] = {{1.0, 0.0, {"RewardedVideoShown", "RewardedVideoReceivedReward", "RewardedVideoClosed"}},
                 {0.0, 1.0, {"RewardedVideoShown", "RewardedVideoClosed"}},
                 {0.0, 0.0, {"RewardedVideoFailedToPlay", "RewardedVideoClosed"}}};
    for (const auto& c : cases) {
        // A folder per case keeps the journals apart, so the events read below come from this
        // case's show.
        testing::TempFolder caseFolder;
        engine::World localWorld;
        SdkEnvironment env = environment;
        env.dataFolder = caseFolder.Path();
        env.ads.fillRate = 1.0;
        env.ads.rewardProbability = c.reward;
        env.ads.closeProbability = c.close;
        LocalConsentDialog consent(localWorld, env);
        LocalAdMediationSdk sdk(localWorld, env, consent);
        sdk.InitializeSdk({"r", AdSdkLogLevel::None, true, {}});
        sdk.LoadRewardedVideoPluginsForAdUnits({"r"});
        localWorld.RunFor(1.0);
        EXPECT_THROW(sdk.ShowRewardedVideo("r", ""), std::logic_error);  // nothing loaded yet
        sdk.RequestRewardedVideo("r", {}, "", "", 99999, 99999, "");
        localWorld.RunFor(1.1);
        ASSERT_TRUE(sdk.HasRewardedVideo("r"));
        sdk.ShowRewardedVideo("r", "");
        // Showing uses up the loaded ad at once, before any time passes.
        EXPECT_FALSE(sdk.HasRewardedVideo("r"));
        localWorld.RunFor(env.ads.adDisplaySeconds + 0.1);

        std::vector<std::string> events;
        for (const auto& e : Notifications(caseFolder.Path() / "sdk" / "ads.jsonl"))
            if (e.starts_with("RewardedVideo")) events.push_back(e);
        EXPECT_EQ(events, c.expected);
    }
}

TEST_F(AdSdkTest, AnInterstitialStaysUpForTheDisplayTimeThenIsDismissed) {
    environment.ads.fillRate = 1.0;
    Initialise();
    EXPECT_THROW(Sdk().ShowInterstitialAd("int-1"), std::logic_error);
    Sdk().RequestInterstitialAd("int-1", "", "");
    world.RunFor(1.1);
    std::vector<std::string> heard;
    std::string lineItem;
    auto shown = Sdk().OnInterstitialShownEvent.Subscribe([&](std::string) { heard.push_back("shown"); });
    auto impression = Sdk().OnImpressionTrackedEvent.Subscribe(
        [&](std::string, ImpressionData d) { lineItem = d.adGroupId; });
    auto dismissed =
        Sdk().OnInterstitialDismissedEvent.Subscribe([&](std::string) { heard.push_back("dismissed"); });
    Sdk().ShowInterstitialAd("int-1");
    // Checks 0.1 s before the display time ends that the ad is still up; the 0.2 s step below ends
    // 0.1 s after it.
    world.RunFor(environment.ads.adDisplaySeconds - 0.1);
    EXPECT_EQ(heard, (std::vector<std::string>{"shown"}));
    EXPECT_TRUE(lineItem.starts_with("sim-line-item-"));
    world.RunFor(0.2);
    EXPECT_EQ(heard, (std::vector<std::string>{"shown", "dismissed"}));
}

TEST_F(AdSdkTest, NeverAnswersModeTakesCallsAndStaysSilent) {
    // Set before Initialise, which builds the SDK. Initialisation is still answered in this mode;
    // it is the ad requests that get no answer, though the journal records the call.
    environment.ads.neverAnswers = true;
    Initialise();
    Sdk().RequestInterstitialAd("int-1", "", "");
    Sdk().RequestBanner("ban-1", BannerPosition::BottomCenter, {});
    world.RunFor(30.0);
    EXPECT_EQ(Notifications(Journal()), (std::vector<std::string>{"SdkInitialized"}));
    EXPECT_EQ(JournalLines(Journal(), "RequestInterstitialAd").size(), 1u);
}

TEST_F(AdSdkTest, LoadedAdsExpireWhenConfigured) {
    environment.ads.fillRate = 1.0;
    environment.ads.expirySeconds = 10.0;
    Initialise();
    int expired = 0;
    auto subscription = Sdk().OnRewardedVideoExpiredEvent.Subscribe([&](std::string) { ++expired; });
    Sdk().RequestRewardedVideo("rew-1", {}, "", "", 99999, 99999, "");
    // Expiry counts from the load and not from the request: loaded at 1.0 s, the ad expires at
    // 11.0 s. This step ends at 10.9 s with the ad still there, and the next at 11.2 s.
    world.RunFor(1.1 + 9.8);
    EXPECT_TRUE(Sdk().HasRewardedVideo("rew-1"));
    world.RunFor(0.3);
    EXPECT_EQ(expired, 1);
    EXPECT_FALSE(Sdk().HasRewardedVideo("rew-1"));
}

}  // namespace
}  // namespace tidepool::sdk
