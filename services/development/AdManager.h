#pragma once

#include <memory>

#include "engine/core/Subscription.h"
#include "services/IAdManager.h"
#include "services/development/MoPubAdManager.h"

namespace tidepool::services::development {

// The simulated ad facade: interstitials and rewarded videos are always available and end at once (a
// rewarded show draws r in 0..99 from the facade's seeded source: CLOSE when r <= 10, REWARD otherwise, so 89
// of 100 shows reward). Banners go through the simulated adapter, which also needs the container and the
// banner units, so InitializeMoPub hands it those as well as copying the unit ids.
class AdManager final : public IAdManager {
public:
    AdManager(std::unique_ptr<MoPubAdManager> adapter, engine::RandomSource& random,
              const engine::FrameTime& time);

    void InitializeMoPub(engine::Behaviour& container, const MoPubAdManagerConfig& config,
                         bool isConsentGiven) override;
    bool IsMoPubSdkInitialized() const override { return true; }
    void ReportApplicationOpen(const std::string&) override {}
    void Restart() override { Restarted.Raise(); }
    void SetMopubStatus(bool enabled) override { _adapter->SetStatus(enabled); }
    void SetInterstitialParameters(std::vector<int> requestWaitIntervals) override;
    void SetRewardedVideoParameters(std::vector<int> requestWaitIntervals) override;

    void RequestInterstitialAd(const std::string&) override {}
    bool IsInterstitialReady(const std::string&) const override { return !_isInterstitialDisabled; }
    void ShowInterstitialAd(const std::string& adUnitId) override;
    void DestroyInterstitialAd(const std::string&) override {}
    void DisableInterstitial() override { _isInterstitialDisabled = true; }
    void EnableInterstitial() override { _isInterstitialDisabled = false; }
    bool IsInterstitialEnabled() const override { return !_isInterstitialDisabled; }

    void RequestRewardedVideo(const std::string&) override {}
    bool HasRewardedVideo(const std::string&) override { return true; }
    void ShowRewardedVideo(const std::string& adUnitId, const std::string& from) override;
    std::vector<Reward> GetAvailableRewards(const std::string&) override { return {}; }
    void SelectReward(const std::string&, const Reward&) override {}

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
    void EnableBanner() override { _isBannerEnabled = true; }
    bool IsBannerEnabled() const override { return _isBannerEnabled; }

    int InterstitialCycleStartTime() const { return _interstitialCycleStartTime; }
    MoPubAdManager& Adapter() { return *_adapter; }

private:
    std::unique_ptr<MoPubAdManager> _adapter;
    engine::RandomSource& _random;
    const engine::FrameTime& _time;
    bool _isInterstitialDisabled = false;
    bool _isBannerEnabled = true;
    int _interstitialCycleStartTime = 0;
    engine::Subscriptions _relays;
};

}  // namespace tidepool::services::development
