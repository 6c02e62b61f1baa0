/*
 * Checks the life of the Conveyo facade and the loading of its assets: what starts at wake-up and
 * what in the first frame, what happens to a second facade, and what the static calls do once the
 * world is gone. Most of the evidence comes from the journals, the settings store and captured log
 * lines. The facade is reached through statics, so worlds are kept in blocks where a test needs to
 * look at what remains after one has ended.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "engine/log/Log.h"
#include "sdk/common/SdkComponent.h"
#include "services/CV_AdUtility.h"
#include "services/CV_AnalyticsUtility.h"
#include "services/CV_AppTrackingAnalyticUtility.h"
#include "tests/services/ServicesTestWorld.h"

namespace tidepool::services {
namespace {

using testing::JournalLines;
using testing::ServicesWorld;

std::string ReadAll(const std::filesystem::path& folder) {
    std::stringstream text;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder))
        if (entry.is_regular_file()) text << std::ifstream(entry.path()).rdbuf();
    return text.str();
}

TEST(Conveyo, TheStartStepStartsTheServicesInOrderWithTheStoredConsent) {
    ServicesWorld game({.options =
                            [](ConveyoOptions& o) {
                                o.assets->AdditionalNetworkConfig.TikTokAppKeyAndroid =
                                    sdk::Secret("tiktok-key");
                            },
                        .store = [](engine::SettingsStore& s) { s.SetInt("CV_GDPR_CONSENT", 0); }});
    EXPECT_EQ(game.facade->gameObject().Name(), "Conveyo");
    EXPECT_EQ(game.pacing->gameObject().Name(), "ConveyoUtilityManager");
    EXPECT_NE(game.world.Find("MopubRoutineRunner"), nullptr);
    // Attribution is started at wake-up, the rest at the start step.
    EXPECT_EQ(JournalLines(game.Journal("attribution"), "Start").size(), 1u);
    // Before the first frame attribution has started but ads have not. Running one frame performs
    // the start step.
    EXPECT_TRUE(JournalLines(game.Journal("ads"), "InitializeSdk").empty());
    game.world.Frame();

    const auto init = JournalLines(game.Journal("ads"), "InitializeSdk").at(0);
    EXPECT_EQ(init["adUnitId"], "int-1");
    EXPECT_EQ(init["logLevel"], 70);
    // The stored consent is 0, and it reaches the first ad network as npa set to 1 during
    // initialisation.
    EXPECT_EQ(init["mediatedNetworks"][0]["mediationSettings"]["npa"], "1");
    ASSERT_EQ(init["mediatedNetworks"].size(), 2u);  // no Fyber id configured
    EXPECT_EQ(init["mediatedNetworks"][1]["adapterConfigurationClassName"],
              "com.mopub.mobileads.TiktokAudienceAdAdapterConfiguration");
    EXPECT_EQ(game.Sdks().Firebase().ChecksStarted(), 1);
    // The start step also counts the session, so a new store goes to 1.
    EXPECT_EQ(game.store.GetInt("AppSessionCount"), 1);
    for (const char* name : {"GameAnalytics", "Adjust"}) {
        const engine::GameObject* object = game.world.Find(name);
        ASSERT_NE(object, nullptr) << name;
        EXPECT_NE(object->GetComponent<sdk::SdkComponent>(), nullptr);
    }
}

TEST(Conveyo, ASecondFacadeDestroysItselfAndLeavesTheFirstInCharge) {
    ServicesWorld game;
    engine::MemorySettingsStore otherStore;
    ConveyoOptions options;
    options.assets = testing::TestAssets();
    auto& second = game.world.MainScene().CreateGameObject("Second").AddComponent<Conveyo>(
        otherStore, std::move(options));
    // The second facade is destroyed during the next frame, which leaves the plain reference
    // dangling. The Ref is used because it can be tested for that.
    engine::Ref<Conveyo> secondRef(second);
    // The first facade stays the instance even while the second still exists, before the frame
    // that removes it.
    EXPECT_EQ(Conveyo::Instance(), game.facade);
    game.world.Frame();
    EXPECT_FALSE(secondRef);
    EXPECT_EQ(Conveyo::Instance(), game.facade);
    // The first facade has counted its session once, and the second one's store has no such key,
    // so it was removed without doing its own start step.
    EXPECT_EQ(game.store.GetInt("AppSessionCount"), 1);
    EXPECT_FALSE(otherStore.HasKey("AppSessionCount"));
}

TEST(Conveyo, EveryStaticGoesWithTheFacadeSoTheNextWorldStartsFresh) {
    {
        ServicesWorld game;
        game.ApplyRemoteAdSettings();
        game.world.RunFor(1.5);
        // Leaves a source name in static state, so the check after the block has something that
        // must have been cleared.
        CV_AdUtility::ShowRewardedAd("HitTheWaterBalloon");
        EXPECT_EQ(CV_AdUtility::RewardedFrom(), "HitTheWaterBalloon");
    }
    EXPECT_EQ(Conveyo::Instance(), nullptr);
    EXPECT_EQ(ConveyoUtilityManager::Instance(), nullptr);
    // The facade accessor throws when there is no instance, while the utility calls below return
    // false or a default, or do nothing. Callers that may run after shutdown depend on that
    // difference.
    EXPECT_THROW(Conveyo::Ads(), std::logic_error);
    EXPECT_EQ(CV_AdUtility::RewardedFrom(), "");
    EXPECT_FALSE(CV_AdUtility::HasRewardedVideo());
    EXPECT_FALSE(CV_AdUtility::ShowInterstitialAd(""));
    CV_AnalyticsUtility::SendEvent("Nobody");  // dropped, not a crash
    CV_AppTrackingAnalyticUtility::SetRewardedAdCount();
    // The rewarded count was called without a facade, so it added no points.
    EXPECT_EQ(CV_AppTrackingAnalyticUtility::GetAppTrackingAdGoalPoints(), 0);
}

TEST(Conveyo, AppStoreClosedReachesItsSubscribers) {
    ServicesWorld game;
    int heard = 0;
    // The event is a static member, and subscribers are called before AppStoreClosed returns, so
    // no frame is needed.
    auto subscription = Conveyo::AppStoreClosedEvent.Subscribe([&] { ++heard; });
    Conveyo::AppStoreClosed();
    EXPECT_EQ(heard, 1);
    EXPECT_EQ(Conveyo::version, "1.1.1");
}

TEST(Conveyo, NoSecretReachesALogOrAJournal) {
    // Declared outside the block so that lines logged while the world shuts down are captured as
    // well.
    engine::LogCapture log;
    {
        ServicesWorld game({.options = [](ConveyoOptions& o) {
            o.assets->AdditionalNetworkConfig.FyberAppIdAndroid = sdk::Secret("fyber-id-secret");
            o.sdk.facebook.clientToken = sdk::Secret("fb-token-secret");
            o.sdk.gameAnalytics.secretKey = sdk::Secret("ga-secret-key");
        }});
        game.ApplyRemoteAdSettings();
        game.world.RunFor(8.0);
        CV_AdUtility::ShowInterstitialAd("");
        CV_AppTrackingAnalyticUtility::SendAppTrackingAnalyticEvent("tok-rc", {{"CT", "A"}});
        game.world.RunFor(6.0);
        const std::string everything = ReadAll(game.folder.Path());
        // Guards the searches below, which would all pass on empty text.
        ASSERT_FALSE(everything.empty());
        for (const char* secret : {"app-token-secret", "fyber-id-secret", "fb-token-secret", "ga-secret-key",
                                   "tok-ucs", "tok-int", "tok-rc"})
            EXPECT_EQ(everything.find(secret), std::string::npos) << secret;
    }
    // Log lines are searched for the shared prefix tok-, which covers the attribution tokens that
    // start with it without listing each one.
    for (const auto& line : log.Lines())
        for (const char* secret : {"app-token-secret", "fyber-id-secret", "fb-token-secret", "tok-"})
            EXPECT_EQ(line.text.find(secret), std::string::npos) << line.text;
}

TEST(ServiceAssets, TheShippedAssetsLoadAndCredentialsComeFromTheEnvironment) {
    ::setenv("TIDEPOOL_ADJUST_APP_TOKEN", "adjust-from-env", 1);
    ::setenv("TIDEPOOL_CROSSPROMO_API_SECRET", "crosspromo-from-env", 1);
    engine::LogCapture log;
    // The variables are read during this call. They are removed straight afterwards so that later
    // tests in the process do not see them, and the checks below still find the values in the
    // loaded assets.
    const ServiceAssets assets = ServiceAssets::Load(ServiceAssets::DefaultFolder());
    ::unsetenv("TIDEPOOL_ADJUST_APP_TOKEN");
    ::unsetenv("TIDEPOOL_CROSSPROMO_API_SECRET");
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
    EXPECT_EQ(assets.AndroidMoPubAdManagerConfig.InterstitialAdUnits.size(), 1u);
    EXPECT_EQ(assets.AndroidMoPubAdManagerConfig.RewardedAdUnits.size(), 1u);
    EXPECT_EQ(assets.AndroidMoPubAdManagerConfig.BannerAdUnits.size(), 1u);
    EXPECT_EQ(assets.AppTrackingManagerConfig.appToken.Reveal(), "adjust-from-env");
    EXPECT_EQ(assets.CrossPromotionConfig.API_SECRET.Reveal(), "crosspromo-from-env");
    EXPECT_TRUE(assets.CrossPromotionConfig.API_KEY.Empty());
    // These are goal points. At 25 points for a rewarded ad, the default checked in the next test,
    // the first goal takes ten ads.
    EXPECT_EQ(assets.CV_AppTrackingConfig.GoalThresholdArray, (std::vector<int>{250, 400, 600}));
    EXPECT_FALSE(assets.AppTrackingManagerConfig.ucsId.empty());
}

TEST(ServiceAssets, ABrokenOrMissingAssetCostsItsValuesNotTheGame) {
    sdk::testing::TempFolder folder;
    // This file is valid JSON, but its ad unit has no id. The list stays empty, and the error
    // gives the exact path, InterstitialAdUnits[0].id.
    std::ofstream(folder.Path() / "mopub_android.json") << R"({"InterstitialAdUnits": [{"name": "x"}]})";
    std::ofstream(folder.Path() / "cv_app_tracking.json") << "{ not json";
    engine::LogCapture log;
    const ServiceAssets assets = ServiceAssets::Load(folder.Path());
    EXPECT_TRUE(assets.AndroidMoPubAdManagerConfig.InterstitialAdUnits.empty());
    // The file could not be parsed, so the default of 25 remains.
    EXPECT_EQ(assets.CV_AppTrackingConfig.RewardedPoint, 25);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "InterstitialAdUnits[0].id"));
    // The other assets were not written to the folder, and their absence is logged as an error
    // while loading goes on.
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "missing service asset"));
    // There is no settings file in the folder either, and production then reads true.
    EXPECT_TRUE(ConveyoSettings::Load(folder.Path() / "conveyo_settings.json").production);
    EXPECT_TRUE(ConveyoOptions::FromSettings({true, false}).developmentServices);
}

}  // namespace
}  // namespace tidepool::services
