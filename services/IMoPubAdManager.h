#pragma once

#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "services/AdPosition.h"
#include "services/AdRequestData.h"
#include "services/AdResult.h"
#include "services/Reward.h"

namespace tidepool::engine {
class Behaviour;
}

namespace tidepool::services {

// The adapter between the ad facade and the ad-mediation SDK: one load state per ad unit, the load routines
// with their retry gaps, and the SDK's notifications turned into states, analytics and attribution events.
class IMoPubAdManager {
public:
    virtual ~IMoPubAdManager() = default;

    virtual void Initialize(engine::Behaviour& container, const std::string& anyAdUnitId,
                            bool isConsentGiven) = 0;
    virtual bool IsMoPubSdkInitialized() const = 0;
    virtual void ReportApplicationOpen(const std::string& iTunesAppId) = 0;
    virtual void SetStatus(bool enabled) = 0;
    virtual bool IsEnabled() const = 0;
    virtual void SetInterstitialRequestIntervals(std::vector<int> intervals) = 0;
    virtual void SetRewardedRequestIntervals(std::vector<int> intervals) = 0;
    virtual void EnableLocationSupport(bool enabled) = 0;
    virtual std::string GetSdkName() const = 0;

    // Known units get a load state; setting up a unit twice keeps its state.
    virtual void SetupInterstitialAdUnits(const std::vector<std::string>& adUnitIds) = 0;
    virtual void SetupRewardedAdUnits(const std::vector<std::string>& adUnitIds) = 0;
    virtual void SetupBannerAdUnits(const std::vector<std::string>& adUnitIds) = 0;

    virtual void RequestInterstitialAd(const std::string& adUnitId) = 0;
    virtual bool IsInterstitialReady(const std::string& adUnitId) const = 0;
    virtual void ShowInterstitialAd(const std::string& adUnitId) = 0;
    virtual void DestroyInterstitialAd(const std::string& adUnitId) = 0;
    virtual void RestartInterstitialAdUnits() = 0;
    virtual void ClearInterstitialAdUnits() = 0;

    virtual void RequestRewardedVideo(const std::string& adUnitId) = 0;
    virtual bool HasRewardedVideo(const std::string& adUnitId) = 0;
    virtual void ShowRewardedVideo(const std::string& adUnitId, const std::string& from) = 0;
    virtual std::vector<Reward> GetAvailableRewards(const std::string& adUnitId) = 0;
    virtual void SelectReward(const std::string& adUnitId, const Reward& reward) = 0;
    virtual void RestartRewardedAdUnits() = 0;

    virtual void RequestBanner(const std::string& adUnitId, AdPosition position) = 0;
    virtual bool IsBannerReady(const std::string& adUnitId) const = 0;
    virtual bool IsBannerShown(const std::string& adUnitId) const = 0;
    virtual void ShowBanner(const std::string& adUnitId) = 0;
    virtual void HideBanner(const std::string& adUnitId) = 0;
    virtual void DestroyBanner(const std::string& adUnitId) = 0;
    virtual void RefreshBanner(const std::string& adUnitId, const std::string& keywords) = 0;
    virtual void RestartBannerAdUnits() = 0;
    virtual void ClearBannerAdUnits() = 0;

    // The load state of a unit of each kind; null when the unit is not known.
    virtual const AdRequestData* InterstitialRequestData(const std::string& adUnitId) const = 0;
    virtual const AdRequestData* RewardedRequestData(const std::string& adUnitId) const = 0;
    virtual const AdRequestData* BannerRequestData(const std::string& adUnitId) const = 0;

    engine::Event<std::string> OnMoPubSdkInitializedEvent;
    engine::Event<std::string, float> OnBannerLoadedEvent;
    engine::Event<std::string, AdResult> OnInterstitialShowEvent;
    engine::Event<std::string, std::string, AdResult> OnRewardedVideoShowEvent;
};

}  // namespace tidepool::services
