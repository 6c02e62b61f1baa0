#pragma once

#include <map>
#include <string>

#include "engine/core/Ref.h"
#include "engine/math/Random.h"
#include "sdk/ads/AdMediationSdk.h"
#include "sdk/common/Journal.h"
#include "sdk/common/SdkCallbacks.h"
#include "sdk/common/SdkEnvironment.h"

namespace tidepool::engine {
class GameObject;
class World;
}  // namespace tidepool::engine

namespace tidepool::sdk {

class ConsentSdk;

// The ad network as it runs on this machine: fill, latency and outcomes are drawn from its own seeded random
// source with the odds of AdNetworkSettings, answers arrive on the main thread after real-time latencies.
// A shown full-screen ad is a SimulatedAdScreen over the game (with AdNetworkSettings::showScreen) with a
// close button. The simulated player closes it after adDisplaySeconds (a rewarded video drawn to be closed
// early: after earlyCloseSeconds, without its reward); a person may close it sooner with the button, and a
// rewarded video closed that way before its reward gives none. A tap on the ad is its clicked notification
// (a rewarded video's also tells that the player leaves the application). Banners are not drawn, so their
// clicked, expanded and collapsed notifications never come. A rewarded video that fails to play is followed
// by its closed notification, as the player view is dismissed. Loads and shows throw when the SDK cannot take
// them (not initialised, unknown unit, nothing loaded); banner display calls and availability questions never
// throw. Journal: ads.jsonl.
class LocalAdMediationSdk final : public AdMediationSdk {
public:
    LocalAdMediationSdk(engine::World& world, const SdkEnvironment& environment, const ConsentSdk& consent);
    ~LocalAdMediationSdk() override;
    LocalAdMediationSdk(const LocalAdMediationSdk&) = delete;
    LocalAdMediationSdk& operator=(const LocalAdMediationSdk&) = delete;

    void InitializeSdk(const AdSdkConfiguration& configuration) override;
    bool IsSdkInitialized() const override { return _initialized; }
    void ReportApplicationOpen(const std::string& iTunesAppId) override;
    void EnableLocationSupport(bool enabled) override;

    void LoadInterstitialPluginsForAdUnits(const std::vector<std::string>& adUnitIds) override;
    void LoadRewardedVideoPluginsForAdUnits(const std::vector<std::string>& adUnitIds) override;
    void LoadBannerPluginsForAdUnits(const std::vector<std::string>& adUnitIds) override;

    void RequestInterstitialAd(const std::string& adUnitId, const std::string& keywords,
                               const std::string& userDataKeywords) override;
    void ShowInterstitialAd(const std::string& adUnitId) override;

    void RequestRewardedVideo(const std::string& adUnitId,
                              const std::vector<std::map<std::string, std::string>>& mediationSettings,
                              const std::string& keywords, const std::string& userDataKeywords,
                              double latitude, double longitude, const std::string& customerId) override;
    bool HasRewardedVideo(const std::string& adUnitId) const override;
    void ShowRewardedVideo(const std::string& adUnitId, const std::string& customData) override;
    std::vector<AdReward> GetAvailableRewards(const std::string& adUnitId) const override;
    void SelectReward(const std::string& adUnitId, const AdReward& reward) override;

    void RequestBanner(const std::string& adUnitId, BannerPosition position, BannerSize size) override;
    void ShowBanner(const std::string& adUnitId, bool show) override;
    void RefreshBanner(const std::string& adUnitId, const std::string& keywords,
                       const std::string& userDataKeywords) override;
    void DestroyBanner(const std::string& adUnitId) override;

private:
    enum class Kind { Interstitial, Rewarded, Banner };
    enum class State { Idle, Loading, Loaded, Showing };
    struct Unit {
        Kind kind = Kind::Interstitial;
        State state = State::Idle;
        unsigned generation = 0;  // bumped by every load and destroy, so stale answers are dropped
        std::string lineItem;
        AdReward selectedReward;
        bool visible = false;
        engine::Ref<engine::GameObject> screen;
    };

    Unit& Require(const std::string& adUnitId, Kind kind, const char* call);
    Unit* Find(const std::string& adUnitId, Kind kind);
    const Unit* Find(const std::string& adUnitId, Kind kind) const;
    void LoadPlugins(const std::vector<std::string>& adUnitIds, Kind kind, const char* call);
    void StartLoad(const std::string& adUnitId, Unit& unit);
    void AnswerLoad(const std::string& adUnitId, unsigned generation, float latency, bool reachable);
    void Notify(const char* event, const std::string& adUnitId, nlohmann::ordered_json extra = {});
    ImpressionData Impression(const std::string& adUnitId, const Unit& unit);
    // Puts the ad on screen; the close button ends it like the simulated player does.
    void ShowScreen(const std::string& adUnitId, Unit& unit, const char* title, std::function<void()> close,
                    std::function<void()> click);
    // Ends a show still on screen: takes the screen down, then notifies; false when it already ended.
    bool EndShow(const std::string& adUnitId, Kind kind, unsigned generation);
    void FinishRewarded(const std::string& adUnitId, unsigned generation, bool rewarded, AdReward reward);
    bool NeverAnswers() const { return _environment.ads.neverAnswers; }

    engine::World& _world;
    const SdkEnvironment& _environment;
    const ConsentSdk& _consent;
    Journal _journal;
    SdkCallbacks _callbacks;
    engine::RandomSource _random;
    std::map<std::string, Unit> _units;
    bool _initializing = false;
    bool _initialized = false;
};

}  // namespace tidepool::sdk
