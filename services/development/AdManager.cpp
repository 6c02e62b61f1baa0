/*
 * Splits ad calls two ways: interstitial and rewarded shows are settled here by raising the show
 * event at once, while banner calls go to the adapter. The adapter's banner-loaded event comes
 * back through a relay subscribed in the constructor. A banner loads only after InitializeMoPub
 * has supplied the container and unit ids and SetMopubStatus has enabled the adapter.
 */
#include "services/development/AdManager.h"

#include "engine/core/FrameTime.h"
#include "engine/math/Random.h"
#include "services/MoPubAdManagerConfig.h"

namespace tidepool::services::development {

AdManager::AdManager(std::unique_ptr<MoPubAdManager> adapter, engine::RandomSource& random,
                     const engine::FrameTime& time)
    : _adapter(std::move(adapter)), _random(random), _time(time) {
    // The handler captures this, so the subscription is kept in _relays, which is declared after
    // _adapter and therefore destroyed before it.
    _relays += _adapter->OnBannerLoadedEvent.Subscribe(
        [this](std::string unit, float height) { OnBannerLoadedEvent.Raise(unit, height); });
}

void AdManager::InitializeMoPub(engine::Behaviour& container, const MoPubAdManagerConfig& config,
                                bool isConsentGiven) {
    std::vector<std::string> banners;
    for (const auto& unit : config.BannerAdUnits) banners.push_back(unit.id);
    _adapter->Initialize(container, banners.empty() ? std::string() : banners.front(), isConsentGiven);
    _adapter->SetupBannerAdUnits(banners);
}

void AdManager::SetInterstitialParameters(std::vector<int> requestWaitIntervals) {
    _adapter->SetInterstitialRequestIntervals(std::move(requestWaitIntervals));
}

void AdManager::SetRewardedVideoParameters(std::vector<int> requestWaitIntervals) {
    _adapter->SetRewardedRequestIntervals(std::move(requestWaitIntervals));
}

void AdManager::ShowInterstitialAd(const std::string& adUnitId) {
    if (_isInterstitialDisabled) return;
    // Stored before the event is raised, so a handler already reads the new start; fractions of a
    // second are cut off.
    _interstitialCycleStartTime = static_cast<int>(_time.Time());
    OnInterstitialShowEvent.Raise(adUnitId, AdResult::CLOSE);
}

void AdManager::ShowRewardedVideo(const std::string& adUnitId, const std::string& from) {
    const int r = _random.Range(0, 100);
    OnRewardedVideoShowEvent.Raise(adUnitId, from, r <= 10 ? AdResult::CLOSE : AdResult::REWARD);
}

void AdManager::RequestBanner(const std::string& adUnitId, AdPosition position, MaxAdSize) {
    if (_isBannerEnabled) _adapter->RequestBanner(adUnitId, position);
}

void AdManager::DisableBanner() {
    // Stops running loads and resets the units; the flag then blocks new requests until
    // EnableBanner.
    _adapter->RestartBannerAdUnits();
    _isBannerEnabled = false;
}

}  // namespace tidepool::services::development
