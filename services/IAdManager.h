#pragma once

#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "services/AdPosition.h"
#include "services/AdResult.h"
#include "services/MaxAdSize.h"
#include "services/Reward.h"

namespace tidepool::engine {
class Behaviour;
}

namespace tidepool::services {

struct MoPubAdManagerConfig;

// The ad facade the rest of the game calls (through Conveyo::Ads() and CV_AdUtility): interstitials, rewarded
// videos and banners per ad unit, with the interstitial switch and the ad opportunity reports.
class IAdManager {
public:
    virtual ~IAdManager() = default;

    virtual void InitializeMoPub(engine::Behaviour& container, const MoPubAdManagerConfig& config,
                                 bool isConsentGiven) = 0;
    virtual bool IsMoPubSdkInitialized() const = 0;
    virtual void ReportApplicationOpen(const std::string& iTunesAppId) = 0;
    virtual void Restart() = 0;
    virtual void SetMopubStatus(bool enabled) = 0;
    // Replace the wait lists between load attempts (seconds); they take effect at the next wait.
    virtual void SetInterstitialParameters(std::vector<int> requestWaitIntervals) = 0;
    virtual void SetRewardedVideoParameters(std::vector<int> requestWaitIntervals) = 0;

    virtual void RequestInterstitialAd(const std::string& adUnitId) = 0;
    virtual bool IsInterstitialReady(const std::string& adUnitId) const = 0;
    virtual void ShowInterstitialAd(const std::string& adUnitId) = 0;
    virtual void DestroyInterstitialAd(const std::string& adUnitId) = 0;
    virtual void DisableInterstitial() = 0;
    virtual void EnableInterstitial() = 0;
    virtual bool IsInterstitialEnabled() const = 0;

    virtual void RequestRewardedVideo(const std::string& adUnitId) = 0;
    virtual bool HasRewardedVideo(const std::string& adUnitId) = 0;
    virtual void ShowRewardedVideo(const std::string& adUnitId, const std::string& from) = 0;
    virtual std::vector<Reward> GetAvailableRewards(const std::string& adUnitId) = 0;
    virtual void SelectReward(const std::string& adUnitId, const Reward& reward) = 0;

    virtual void RequestBanner(const std::string& adUnitId, AdPosition position, MaxAdSize maxAdSize) = 0;
    virtual bool IsBannerReady(const std::string& adUnitId) const = 0;
    virtual bool IsBannerShown(const std::string& adUnitId) const = 0;
    virtual void ShowBanner(const std::string& adUnitId) = 0;
    virtual void HideBanner(const std::string& adUnitId) = 0;
    virtual void DestroyBanner(const std::string& adUnitId) = 0;
    virtual void DisableBanner() = 0;
    virtual void EnableBanner() = 0;
    virtual bool IsBannerEnabled() const = 0;

    engine::Event<std::string> OnSdkInitializedEvent;
    engine::Event<> Restarted;
    engine::Event<std::string, float> OnBannerLoadedEvent;         // ad unit, height
    engine::Event<std::string, AdResult> OnInterstitialShowEvent;  // ad unit, outcome
    engine::Event<std::string, std::string, AdResult>
        OnRewardedVideoShowEvent;  // ad unit, placement, outcome
};

// The name the facade's ad field goes by in the rest of the game.
using AdManager = IAdManager;

}  // namespace tidepool::services
