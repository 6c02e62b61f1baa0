/*
 * Declares the ad facade, which owns the adapter and keeps the little state that the adapter does
 * not hold for it. Calls that need no rule of their own are forwarded inline; the others are
 * defined in the .cpp and work on the unit lists, the interstitial flag and the two attempt times.
 * InitializeMoPub fills the unit lists, so until it has run they are empty and the enable calls
 * set up nothing.
 */
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Subscription.h"
#include "services/IAdManager.h"
#include "services/production/AdAnalytics.h"
#include "services/production/MoPubAdManager.h"

namespace tidepool::services::production {

// The ad facade over the mediation adapter: the unit lists of the asset, the interstitial switch, the ad
// opportunity reports sent every time the game asks for an ad, and the interstitial pacing of
// ConveyoUtilityManager. Times are the world's real seconds.
class AdManager final : public IAdManager {
public:
    // Takes ownership of the adapter. The analytics, attribution and time objects are kept as
    // references and must outlive the manager.
    AdManager(std::unique_ptr<MoPubAdManager> adapter, IAnalyticManager& analytics,
              IAppTrackingManager& appTracking, const engine::FrameTime& time);

    void InitializeMoPub(engine::Behaviour& container, const MoPubAdManagerConfig& config,
                         bool isConsentGiven) override;
    bool IsMoPubSdkInitialized() const override { return _adapter->IsMoPubSdkInitialized(); }
    void ReportApplicationOpen(const std::string& iTunesAppId) override {
        _adapter->ReportApplicationOpen(iTunesAppId);
    }
    void Restart() override;
    void SetMopubStatus(bool enabled) override { _adapter->SetStatus(enabled); }
    void SetInterstitialParameters(std::vector<int> requestWaitIntervals) override;
    void SetRewardedVideoParameters(std::vector<int> requestWaitIntervals) override;

    void RequestInterstitialAd(const std::string& adUnitId) override {
        _adapter->RequestInterstitialAd(adUnitId);
    }
    // False while interstitials are disabled, whatever the adapter says.
    bool IsInterstitialReady(const std::string& adUnitId) const override;
    void ShowInterstitialAd(const std::string& adUnitId) override;
    void DestroyInterstitialAd(const std::string& adUnitId) override {
        _adapter->DestroyInterstitialAd(adUnitId);
    }
    void DisableInterstitial() override;
    void EnableInterstitial() override;
    // Reports the switch alone; it says nothing about an ad being loaded. It is true from
    // construction on.
    bool IsInterstitialEnabled() const override { return !_isInterstitialDisabled; }

    void RequestRewardedVideo(const std::string& adUnitId) override {
        _adapter->RequestRewardedVideo(adUnitId);
    }
    bool HasRewardedVideo(const std::string& adUnitId) override {
        return _adapter->HasRewardedVideo(adUnitId);
    }
    void ShowRewardedVideo(const std::string& adUnitId, const std::string& from) override;
    std::vector<Reward> GetAvailableRewards(const std::string& adUnitId) override;
    void SelectReward(const std::string& adUnitId, const Reward& reward) override;

    void RequestBanner(const std::string& adUnitId, AdPosition position, MaxAdSize maxAdSize) override;
    bool IsBannerReady(const std::string& adUnitId) const override {
        return _adapter->IsBannerReady(adUnitId);
    }
    bool IsBannerShown(const std::string& adUnitId) const override {
        return _adapter->IsBannerShown(adUnitId);
    }
    void ShowBanner(const std::string& adUnitId) override { _adapter->ShowBanner(adUnitId); }
    void HideBanner(const std::string& adUnitId) override { _adapter->HideBanner(adUnitId); }
    void DestroyBanner(const std::string& adUnitId) override { _adapter->DestroyBanner(adUnitId); }
    void DisableBanner() override;
    void EnableBanner() override;
    // Unlike IsInterstitialEnabled, this has no flag behind it and asks the adapter about each
    // configured unit until one matches.
    bool IsBannerEnabled() const override;

    // The manager keeps ownership, so the reference is valid only as long as the manager lives.
    MoPubAdManager& Adapter() { return *_adapter; }
    // These lists hold the configured units and do not shrink when a format is disabled. The
    // references see new contents after another InitializeMoPub.
    const std::vector<std::string>& InterstitialAdUnits() const { return _interstitialMoPubAdUnits; }
    const std::vector<std::string>& RewardedVideoAdUnits() const { return _rewardedVideoMoPubAdUnits; }
    const std::vector<std::string>& BannerAdUnits() const { return _bannerMoPubAdUnits; }

private:
    // Reports an ad opportunity of one kind unless one of that kind was reported in the last second.
    void ReportOpportunity(float& lastAttemptTime, const std::string& token, const char* eventName);

    // Declared before _relays, so it is destroyed after the subscriptions made on its events.
    std::unique_ptr<MoPubAdManager> _adapter;
    IAppTrackingManager& _appTracking;
    AdAnalytics _adAnalytics;
    const engine::FrameTime& _time;
    // Ids in config order. The order matters because InitializeMoPub takes the front id of the
    // first non-empty list to start the adapter.
    std::vector<std::string> _interstitialMoPubAdUnits;
    std::vector<std::string> _rewardedVideoMoPubAdUnits;
    std::vector<std::string> _bannerMoPubAdUnits;
    std::vector<std::string> _rewardedRichMediaMoPubAdUnits;
    // Real seconds of the last reported opportunity, one field per format so that an interstitial
    // ask does not hide a rewarded one. The negative start value makes ReportOpportunity send
    // "first" instead of "gap".
    float _lastIntShowAttemptTime = -1.f;
    float _lastRewShowAttemptTime = -1.f;
    bool _isInterstitialDisabled = false;
    // Holds the handlers that capture this. As the last member it goes first on destruction, while
    // the adapter and the other members still exist.
    engine::Subscriptions _relays;
};

}  // namespace tidepool::services::production
