#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Subscription.h"
#include "services/AdAnalyticEvents.h"
#include "services/IMoPubAdManager.h"
#include "services/production/AdAnalytics.h"
#include "services/production/AdFailureLog.h"

namespace tidepool::engine {
class FrameTime;
}

namespace tidepool::sdk {
class AdMediationSdk;
struct ImpressionData;
}  // namespace tidepool::sdk

namespace tidepool::services {

struct AdditionalNetworkConfig;

namespace production {

// The adapter to the ad-mediation SDK. Per ad unit it keeps a load state and runs at most one load routine,
// which retries with the waits of the kind's wait list, measured from the start of the previous load call of
// that kind (real time). Times are the world's real seconds. Failed loads, no fills, failed shows and loads
// left unanswered for kUnansweredSeconds go to the game's log through an AdFailureLog.
class MoPubAdManager final : public IMoPubAdManager {
public:
    // How long a load may go unanswered before the log says so; the load goes on waiting all the same.
    static constexpr float kUnansweredSeconds = 30.f;

    MoPubAdManager(sdk::AdMediationSdk& sdk, const AdditionalNetworkConfig& networks,
                   IAnalyticManager& analytics, IAppTrackingManager& appTracking,
                   const engine::FrameTime& time, std::function<bool()> networkReachable);

    void Initialize(engine::Behaviour& container, const std::string& anyAdUnitId,
                    bool isConsentGiven) override;
    bool IsMoPubSdkInitialized() const override;
    void ReportApplicationOpen(const std::string& iTunesAppId) override;
    void SetStatus(bool enabled) override { _isEnabled = enabled; }
    bool IsEnabled() const override { return _isEnabled; }
    void SetInterstitialRequestIntervals(std::vector<int> intervals) override;
    void SetRewardedRequestIntervals(std::vector<int> intervals) override;
    void EnableLocationSupport(bool enabled) override;
    std::string GetSdkName() const override { return "Mopub"; }

    void SetupInterstitialAdUnits(const std::vector<std::string>& adUnitIds) override;
    void SetupRewardedAdUnits(const std::vector<std::string>& adUnitIds) override;
    void SetupBannerAdUnits(const std::vector<std::string>& adUnitIds) override;

    void RequestInterstitialAd(const std::string& adUnitId) override { Request(_interstitial, adUnitId); }
    bool IsInterstitialReady(const std::string& adUnitId) const override;
    void ShowInterstitialAd(const std::string& adUnitId) override;
    void DestroyInterstitialAd(const std::string& adUnitId) override;
    void RestartInterstitialAdUnits() override { RestartUnits(_interstitial); }
    void ClearInterstitialAdUnits() override { _interstitial.units.clear(); }

    void RequestRewardedVideo(const std::string& adUnitId) override { Request(_rewarded, adUnitId); }
    bool HasRewardedVideo(const std::string& adUnitId) override;
    void ShowRewardedVideo(const std::string& adUnitId, const std::string& from) override;
    std::vector<Reward> GetAvailableRewards(const std::string& adUnitId) override;
    void SelectReward(const std::string& adUnitId, const Reward& reward) override;
    void RestartRewardedAdUnits() override { RestartUnits(_rewarded); }

    void RequestBanner(const std::string& adUnitId, AdPosition position) override;
    bool IsBannerReady(const std::string& adUnitId) const override;
    bool IsBannerShown(const std::string& adUnitId) const override;
    void ShowBanner(const std::string& adUnitId) override;
    void HideBanner(const std::string& adUnitId) override;
    void DestroyBanner(const std::string& adUnitId) override;
    void RefreshBanner(const std::string& adUnitId, const std::string& keywords) override;
    void RestartBannerAdUnits() override;
    void ClearBannerAdUnits() override;

    const AdRequestData* InterstitialRequestData(const std::string& adUnitId) const override;
    const AdRequestData* RewardedRequestData(const std::string& adUnitId) const override;
    const AdRequestData* BannerRequestData(const std::string& adUnitId) const override;
    // The outcome collected during a rewarded show; NONE when none is pending.
    AdResult RewardedResult(const std::string& adUnitId) const;

private:
    enum class Kind { Interstitial, Rewarded };
    // The units of one kind that loads by routine, with its wait list and its last load call.
    struct KindState {
        Kind kind;
        std::map<std::string, AdRequestData> units;
        std::vector<int> intervals{0};
        float lastRequestStartTime = -999999.f;
    };

    void SubscribeToSdk();
    void Request(KindState& state, const std::string& adUnitId);
    engine::Routine LoadRoutine(KindState& state, std::string adUnitId, int intervalIndex);
    bool IsLoadedAndReady(const KindState& state, const std::string& adUnitId);
    void CallSdkLoad(const KindState& state, const std::string& adUnitId);
    void RestartUnits(KindState& state);
    void ResetUnit(KindState& state, const std::string& adUnitId);
    void SetIntervals(KindState& state, std::vector<int> intervals, const char* kind);
    static AdRequestData* Find(KindState& state, const std::string& adUnitId);
    AdRequestData* FindForFillData(const std::string& adUnitId);
    float Now() const;
    std::vector<std::pair<std::string, std::string>> FillParameters(const AdRequestFillData& fill) const;

    static AdFailureLog::Format FormatOf(Kind kind);
    // Logs a load answered with a failure, and when the load routine asks next.
    void LogLoadFailure(AdFailureLog::Format format, KindState* state, const std::string& adUnitId,
                        AdRequestStatus status, const std::string& error);
    void LogShowFailure(Kind kind, const std::string& adUnitId, const std::string& error);

    void OnLoaded(KindState& state, AdAnalyticEvents stem, const std::string& adUnitId);
    void OnFailed(KindState& state, AdAnalyticEvents stem, const std::string& adUnitId,
                  const std::string& error);
    void OnBannerLoaded(const std::string& adUnitId, float height);
    void OnBannerFailed(const std::string& adUnitId, const std::string& error);
    void OnRewardedClosed(const std::string& adUnitId);
    void OnImpressionTracked(const std::string& adUnitId, const sdk::ImpressionData& impression);
    void OnAdapterResponseTime(const std::string& adUnitId, float seconds);

    sdk::AdMediationSdk& _sdk;
    const AdditionalNetworkConfig& _networks;
    IAppTrackingManager& _appTracking;
    AdAnalytics _adAnalytics;
    const engine::FrameTime& _time;
    std::function<bool()> _networkReachable;

    engine::Ref<engine::Behaviour> _container;
    bool _isEnabled = false;
    bool _eventsSubscribed = false;
    KindState _interstitial{Kind::Interstitial, {}, {0}, -999999.f};
    KindState _rewarded{Kind::Rewarded, {}, {0}, -999999.f};
    std::map<std::string, AdRequestData> _bannerAdUnitRequestMapping;
    std::map<std::string, bool> _bannerAdUnitShownMapping;
    std::map<std::string, AdResult> _rewardedAdUnitResultMapping;
    std::string _rewardedShowFrom;
    AdFailureLog _failureLog;
    engine::Subscriptions _sdkSubscriptions;
};

}  // namespace production
}  // namespace tidepool::services
