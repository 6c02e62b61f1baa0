/*
 * Simulates ad loading for three kinds of unit that share the same code. Setup registers ids,
 * Request starts one load routine per unit in the container, and the routine writes the unit's
 * status until it fills. The show and ready methods then read that status. Requests do nothing
 * until the manager is enabled, has a container and knows the unit.
 */
#include "services/development/MoPubAdManager.h"

#include <algorithm>

#include "engine/core/Behaviour.h"
#include "engine/core/FrameTime.h"
#include "engine/math/Random.h"

namespace tidepool::services::development {

int MoPubAdManager::Draw() {
    // Loads and rewarded shows take numbers from one source, so with a seeded source an extra draw
    // shifts all later outcomes.
    return _random.Range(0, 100);
}

void MoPubAdManager::SetInterstitialRequestIntervals(std::vector<int> intervals) {
    // An empty list is ignored and the old one kept, because LoadRoutine computes size() - 1 and
    // needs at least one entry.
    if (!intervals.empty()) _interstitialRequestIntervals = std::move(intervals);
}

void MoPubAdManager::SetRewardedRequestIntervals(std::vector<int> intervals) {
    if (!intervals.empty()) _rewardedRequestIntervals = std::move(intervals);
}

void MoPubAdManager::Setup(KindState& state, const std::vector<std::string>& adUnitIds) {
    // try_emplace leaves a known unit untouched, so registering an id twice does not disturb its
    // load or status.
    for (const auto& id : adUnitIds) state.units.try_emplace(id);
}

void MoPubAdManager::SetupInterstitialAdUnits(const std::vector<std::string>& adUnitIds) {
    Setup(_interstitial, adUnitIds);
}
void MoPubAdManager::SetupRewardedAdUnits(const std::vector<std::string>& adUnitIds) {
    Setup(_rewarded, adUnitIds);
}
void MoPubAdManager::SetupBannerAdUnits(const std::vector<std::string>& adUnitIds) {
    Setup(_banner, adUnitIds);
    // A new banner counts as shown as soon as it fills; one that was hidden earlier stays hidden
    // when registered again.
    for (const auto& id : adUnitIds) _bannerAdUnitShownMapping.try_emplace(id, true);
}

const AdRequestData* MoPubAdManager::Find(const KindState& state, const std::string& adUnitId) {
    // The pointer returned refers to the map's own entry, so it is good only until that unit is
    // erased.
    auto it = state.units.find(adUnitId);
    return it == state.units.end() ? nullptr : &it->second;
}

bool MoPubAdManager::Ready(const KindState& state, const std::string& adUnitId) const {
    const AdRequestData* data = Find(state, adUnitId);
    return _isEnabled && data && data->requestStatus == AdRequestStatus::FILLED;
}

void MoPubAdManager::Request(KindState& state, const std::string& adUnitId) {
    auto it = state.units.find(adUnitId);
    if (!_isEnabled || !_container || it == state.units.end()) return;
    AdRequestData& data = it->second;
    // Between retries the status is NO_FILL or ERROR while the routine still runs, so the status
    // alone would let a second routine start for the same unit.
    if (data.requestRoutine.IsRunning() || data.requestStatus == AdRequestStatus::REQUESTING ||
        data.requestStatus == AdRequestStatus::FILLED)
        return;
    // Set before the routine starts, so this line cannot overwrite a status written by the
    // routine.
    data.requestStatus = AdRequestStatus::REQUESTING;
    data.requestRoutine = _container->StartRoutine(LoadRoutine(state, adUnitId));
}

engine::Routine MoPubAdManager::LoadRoutine(KindState& state, std::string adUnitId) {
    size_t index = 0;
    while (true) {
        while (!_networkReachable()) co_await engine::RealSeconds{1.0};
        // Read again on each pass, so a list replaced during a load applies from the next wait.
        // With {0, 5, 10} the waits are 0, 5, 10 and then 10 s for every further try. The clamp
        // below also covers a list that became shorter in the meantime.
        const std::vector<int>& intervals = *state.intervals;
        co_await engine::RealSeconds{static_cast<double>(intervals[std::min(index, intervals.size() - 1)])};
        // The unit may have been erased during the wait, so it is looked up again and the routine
        // ends if it is gone.
        auto it = state.units.find(adUnitId);
        if (it == state.units.end()) co_return;
        const int r = Draw();
        it->second.requestStatus = r < 85   ? AdRequestStatus::FILLED
                                   : r < 95 ? AdRequestStatus::NO_FILL
                                            : AdRequestStatus::ERROR;
        it->second.reqStartTime = _time.RealtimeSinceStartup();
        index = std::min(index + 1, state.intervals->size() - 1);
        if (it->second.requestStatus == AdRequestStatus::FILLED) {
            // Raised after the status is FILLED, so a handler that asks IsBannerReady gets true.
            // The entry is not used after this, since a handler may change the units.
            if (state.kind == Kind::Banner) OnBannerLoadedEvent.Raise(adUnitId, 50.f);
            co_return;
        }
    }
}

void MoPubAdManager::ShowInterstitialAd(const std::string& adUnitId) {
    if (!Ready(_interstitial, adUnitId)) return;
    // An interstitial ends with CLOSE without a draw. The unit is looked up again afterwards
    // because a handler may have erased it.
    OnInterstitialShowEvent.Raise(adUnitId, AdResult::CLOSE);
    if (auto it = _interstitial.units.find(adUnitId); it != _interstitial.units.end()) {
        it->second.requestRoutine.Stop();
        it->second.Reset();
    }
    // The next load starts right away; rewarded units have to be requested again by the caller.
    RequestInterstitialAd(adUnitId);
}

void MoPubAdManager::DestroyInterstitialAd(const std::string& adUnitId) {
    if (auto it = _interstitial.units.find(adUnitId); it != _interstitial.units.end()) {
        it->second.requestRoutine.Stop();
        it->second.Reset();
    }
}

void MoPubAdManager::ShowRewardedVideo(const std::string& adUnitId, const std::string& from) {
    if (!Ready(_rewarded, adUnitId)) return;
    const int r = Draw();
    // Reset before the event is raised, so a handler can already request the next video for this
    // unit.
    if (auto it = _rewarded.units.find(adUnitId); it != _rewarded.units.end()) it->second.Reset();
    OnRewardedVideoShowEvent.Raise(adUnitId, from,
                                   r < 85   ? AdResult::REWARD
                                   : r < 95 ? AdResult::CLOSE
                                            : AdResult::ERROR);
}

bool MoPubAdManager::IsBannerReady(const std::string& adUnitId) const {
    const AdRequestData* data = Find(_banner, adUnitId);
    return data && data->requestStatus == AdRequestStatus::FILLED;
}

bool MoPubAdManager::IsBannerShown(const std::string& adUnitId) const {
    auto it = _bannerAdUnitShownMapping.find(adUnitId);
    return IsBannerReady(adUnitId) && it != _bannerAdUnitShownMapping.end() && it->second;
}

void MoPubAdManager::ShowBanner(const std::string& adUnitId) {
    // Showing needs the manager enabled, while hiding a ready banner also works when it is
    // disabled.
    if (_isEnabled && IsBannerReady(adUnitId)) _bannerAdUnitShownMapping[adUnitId] = true;
}

void MoPubAdManager::HideBanner(const std::string& adUnitId) {
    if (IsBannerReady(adUnitId)) _bannerAdUnitShownMapping[adUnitId] = false;
}

void MoPubAdManager::DestroyBanner(const std::string& adUnitId) {
    // The shown mapping is left alone, so a hidden banner that is destroyed and loaded again
    // remains hidden.
    if (auto it = _banner.units.find(adUnitId); it != _banner.units.end()) {
        it->second.requestRoutine.Stop();
        it->second.Reset();
    }
}

void MoPubAdManager::ClearBannerAdUnits() {
    _banner.units.clear();
    _bannerAdUnitShownMapping.clear();
}

void MoPubAdManager::RestartUnits(KindState& state) {
    // The ids stay registered, so the units can be requested again without another Setup call.
    for (auto& [id, data] : state.units) {
        data.requestRoutine.Stop();
        data.Reset();
    }
}

const AdRequestData* MoPubAdManager::InterstitialRequestData(const std::string& adUnitId) const {
    return Find(_interstitial, adUnitId);
}
const AdRequestData* MoPubAdManager::RewardedRequestData(const std::string& adUnitId) const {
    return Find(_rewarded, adUnitId);
}
const AdRequestData* MoPubAdManager::BannerRequestData(const std::string& adUnitId) const {
    return Find(_banner, adUnitId);
}

}  // namespace tidepool::services::development
