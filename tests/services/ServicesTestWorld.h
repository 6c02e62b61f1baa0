#pragma once

#include <chrono>
#include <functional>
#include <memory>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/storage/MemorySettingsStore.h"
#include "sdk/common/SdkSuite.h"
#include "services/Conveyo.h"
#include "services/ConveyoUtilityManager.h"
#include "tests/sdk/SdkTestSupport.h"

namespace tidepool::services::testing {

using sdk::testing::JournalLines;
using sdk::testing::Notifications;

// The remote configuration as the facade sees it: counts fetches and hands out a show gap.
class FakeRemoteConfig final : public RemoteConfigLink {
public:
    void InGameFetch() override { ++fetches; }
    int InterstitialShowGap() const override { return gap; }

    int fetches = 0;
    int gap = 15;
};

inline UtcClock::TimePoint Utc(int y, unsigned m, unsigned d, int hour = 10) {
    using namespace std::chrono;
    return sys_days{year{y} / month{m} / day{d}} + hours{hour};
}

inline ServiceAssets TestAssets() {
    ServiceAssets assets;
    assets.AndroidMoPubAdManagerConfig = {
        {{"Interstitial", "int-1"}}, {{"Rewarded", "rew-1"}}, {}, {{"Banner", "ban-1"}}};
    assets.AppTrackingManagerConfig = {
        sdk::Secret("app-token-secret"), "tok-int", "tok-int-opp", "tok-rew", "tok-rew-opp", "tok-ucs"};
    assets.CV_AppTrackingConfig.AdGoal1ID = "tok-goal-1";
    assets.CV_AppTrackingConfig.AdGoal2ID = "tok-goal-2";
    assets.CV_AppTrackingConfig.AdGoal3ID = "tok-goal-3";
    assets.CV_AppTrackingConfig.RemoteConfigToken = "tok-rc";
    return assets;
}

// A world with the services start-up objects: the facade, then the pacing object, on the virtual clock with a
// memory store, a temp data folder, fixed SDK latencies (0.5 s), full fill and rewarded videos that reward.
struct ServicesSetup {
    std::function<void(ConveyoOptions&)> options = {};
    std::function<void(engine::SettingsStore&)> store = {};  // what an earlier run left
    UtcClock::TimePoint start = Utc(2025, 1, 31);
};

class ServicesWorld {
public:
    explicit ServicesWorld(const ServicesSetup& setup = {}) {
        if (setup.store) setup.store(store);
        ConveyoOptions options;
        options.assets = TestAssets();
        options.sdk.dataFolder = folder.Path();
        options.sdk.ads.initialisationSeconds = 0.5;
        options.sdk.ads.minLatencySeconds = options.sdk.ads.maxLatencySeconds = 0.5;
        options.sdk.ads.fillRate = 1.0;
        options.sdk.ads.rewardProbability = 1.0;
        options.sdk.consent.gdprApplicable = false;
        options.utcClock = std::make_shared<WorldUtcClock>(world.Time(), setup.start);
        if (setup.options) setup.options(options);
        const CV_AppTrackingConfig goals = options.assets->CV_AppTrackingConfig;
        auto link = std::make_unique<FakeRemoteConfig>();
        remote = link.get();
        facade =
            &world.MainScene().CreateGameObject("Services").AddComponent<Conveyo>(store, std::move(options));
        facade->SetRemoteConfigLink(std::move(link));
        pacing = &world.MainScene().CreateGameObject("Pacing").AddComponent<ConveyoUtilityManager>(goals);
    }

    // What the remote configuration's start-up application does to the ad layer.
    void ApplyRemoteAdSettings(std::vector<int> interstitialGaps = {3, 1, 15, 30},
                               std::vector<int> rewardedGaps = {3, 1, 20, 30}, bool mopubEnabled = true) {
        Conveyo::Ads().SetInterstitialParameters(std::move(interstitialGaps));
        Conveyo::Ads().SetRewardedVideoParameters(std::move(rewardedGaps));
        Conveyo::Ads().SetMopubStatus(mopubEnabled);
        Conveyo::Ads().Restart();
    }

    sdk::SdkSuite& Sdks() { return facade->Sdks(); }
    std::filesystem::path Journal(const char* sdkName) const {
        return folder.Path() / "sdk" / (std::string(sdkName) + ".jsonl");
    }
    double Now() const { return world.Time().RealtimeExact(); }
    // Goes to the background for this many seconds and comes back.
    void Background(double seconds) {
        facade->OnApplicationPause(true);
        static_cast<engine::VirtualClock&>(world.GetClock()).AddPause(seconds);
        world.Frame();
        facade->OnApplicationPause(false);
    }

    // Declared first so it goes last: the world's stand-ins write into it until they die.
    sdk::testing::TempFolder folder;
    engine::MemorySettingsStore store;
    engine::World world;
    FakeRemoteConfig* remote = nullptr;
    Conveyo* facade = nullptr;
    ConveyoUtilityManager* pacing = nullptr;
};

}  // namespace tidepool::services::testing
