/*
 * Puts the game's ad rules in front of the mediation adapter and passes the adapter's events on as
 * its own. InitializeMoPub copies the unit ids out of the config and sets them up in the adapter;
 * the copies stay here so that units can be set up again after a disable. A show call first
 * reports the opportunity, then checks readiness, and only then reaches the adapter. Results come
 * back later through the relayed events.
 */
#include "services/production/AdManager.h"

#include <exception>

#include "engine/core/FrameTime.h"
#include "services/ConveyoUtilityManager.h"
#include "services/IAppTrackingManager.h"
#include "services/MoPubAdManagerConfig.h"

namespace tidepool::services::production {
namespace {
std::vector<std::string> Ids(const std::vector<AdInfo>& units) {
    std::vector<std::string> ids;
    for (const auto& unit : units) ids.push_back(unit.id);
    return ids;
}
}  // namespace

AdManager::AdManager(std::unique_ptr<MoPubAdManager> adapter, IAnalyticManager& analytics,
                     IAppTrackingManager& appTracking, const engine::FrameTime& time)
    : _adapter(std::move(adapter)),
      _appTracking(appTracking),
      _adAnalytics(analytics, appTracking, "AdManager"),
      _time(time) {
    // The relays capture this and raise the facade's own events, so listeners subscribe here and
    // need not know the adapter. _adapter is dereferenced without a check and must not be null.
    _relays += _adapter->OnMoPubSdkInitializedEvent.Subscribe(
        [this](std::string unit) { OnSdkInitializedEvent.Raise(unit); });
    _relays += _adapter->OnBannerLoadedEvent.Subscribe(
        [this](std::string unit, float height) { OnBannerLoadedEvent.Raise(unit, height); });
    _relays += _adapter->OnInterstitialShowEvent.Subscribe(
        [this](std::string unit, AdResult result) { OnInterstitialShowEvent.Raise(unit, result); });
    _relays += _adapter->OnRewardedVideoShowEvent.Subscribe(
        [this](std::string unit, std::string from, AdResult result) {
            OnRewardedVideoShowEvent.Raise(unit, from, result);
        });
}

void AdManager::InitializeMoPub(engine::Behaviour& container, const MoPubAdManagerConfig& config,
                                bool isConsentGiven) {
    // Each list is replaced, not extended, so a second call leaves no ids of an earlier config
    // behind.
    _interstitialMoPubAdUnits = Ids(config.InterstitialAdUnits);
    _rewardedVideoMoPubAdUnits = Ids(config.RewardedAdUnits);
    _bannerMoPubAdUnits = Ids(config.BannerAdUnits);
    _rewardedRichMediaMoPubAdUnits = Ids(config.RichMediaAdUnits);

    // The adapter is initialized with one unit id, the first of the first list that has any. With
    // no interstitials and rewarded units "r1" and "r2", that is "r1". If all lists are empty,
    // Initialize is skipped, while the setup calls below still run with empty lists.
    std::string anyAdUnitId;
    for (const auto* list : {&_interstitialMoPubAdUnits, &_rewardedVideoMoPubAdUnits, &_bannerMoPubAdUnits,
                             &_rewardedRichMediaMoPubAdUnits}) {
        if (!list->empty()) {
            anyAdUnitId = list->front();
            break;
        }
    }
    if (!anyAdUnitId.empty()) _adapter->Initialize(container, anyAdUnitId, isConsentGiven);
    try {
        _adapter->SetupInterstitialAdUnits(_interstitialMoPubAdUnits);
        _adapter->SetupRewardedAdUnits(_rewardedVideoMoPubAdUnits);
        _adapter->SetupBannerAdUnits(_bannerMoPubAdUnits);
        // Rich media units take the rewarded path of the adapter, in a second call after the plain
        // rewarded units.
        _adapter->SetupRewardedAdUnits(_rewardedRichMediaMoPubAdUnits);
    } catch (const std::exception&) {
        // A plug-in that fails to load costs its units, not the start-up.
    }
}

void AdManager::Restart() {
    _adapter->RestartInterstitialAdUnits();
    _adapter->RestartRewardedAdUnits();
    _adapter->RestartBannerAdUnits();
    // Raised last, so listeners run after all three formats have been restarted.
    Restarted.Raise();
}

void AdManager::SetInterstitialParameters(std::vector<int> requestWaitIntervals) {
    _adapter->SetInterstitialRequestIntervals(std::move(requestWaitIntervals));
}

void AdManager::SetRewardedVideoParameters(std::vector<int> requestWaitIntervals) {
    _adapter->SetRewardedRequestIntervals(std::move(requestWaitIntervals));
}

bool AdManager::IsInterstitialReady(const std::string& adUnitId) const {
    return !_isInterstitialDisabled && _adapter->IsInterstitialReady(adUnitId);
}

// lastAttemptTime belongs to one ad format and is negative until the first report. Asks at 5.0,
// 5.8 and 6.2 s give "first" 5.00, nothing, then "gap" 1.20. The ignored ask does not move
// lastAttemptTime, so a steady run of quick asks still produces a report once more than a second
// has passed.
void AdManager::ReportOpportunity(float& lastAttemptTime, const std::string& token, const char* eventName) {
    const float now = _time.RealtimeSinceStartup();
    if (now - lastAttemptTime <= 1.f) return;  // several asks within a second are one opportunity
    const bool first = lastAttemptTime < 0.f;
    const float value = first ? now : now - lastAttemptTime;
    const std::string field = first ? "first" : "gap";
    lastAttemptTime = now;
    _adAnalytics.TrackAttribution(token, {{field, AdAnalytics::TwoDecimals(value)}});
    _adAnalytics.SendOpportunityEvent(eventName, field, value);
}

void AdManager::ShowInterstitialAd(const std::string& adUnitId) {
    // A disabled format returns before the report, so asks made in that state do not count as
    // opportunities.
    if (_isInterstitialDisabled) return;
    ReportOpportunity(_lastIntShowAttemptTime, _appTracking.GetInterstitialOpportunityEventId(),
                      "AD_INT_OPP");
    // Without a pacing object in the scene there is no gap to keep.
    const ConveyoUtilityManager* pacing = ConveyoUtilityManager::Instance();
    // The opportunity is already reported by now, whether or not an ad is ready or the pacing
    // allows it. Pacing is consulted only when the adapter has an ad to show.
    if (_adapter->IsInterstitialReady(adUnitId) && (!pacing || pacing->CanShowInterstitial()))
        _adapter->ShowInterstitialAd(adUnitId);
}

// Leaves _interstitialMoPubAdUnits as it is, because EnableInterstitial sets the units up again
// from that list. The flag changes last, so it keeps its old value if an adapter call throws.
void AdManager::DisableInterstitial() {
    _adapter->RestartInterstitialAdUnits();
    _adapter->ClearInterstitialAdUnits();
    _isInterstitialDisabled = true;
}

void AdManager::EnableInterstitial() {
    _adapter->SetupInterstitialAdUnits(_interstitialMoPubAdUnits);
    _isInterstitialDisabled = false;
}

// Rewarded videos have neither a disable switch nor pacing here; readiness in the adapter is the
// one condition.
void AdManager::ShowRewardedVideo(const std::string& adUnitId, const std::string& from) {
    ReportOpportunity(_lastRewShowAttemptTime, _appTracking.GetRewardedOpportunityEventId(), "AD_REW_OPP");
    if (_adapter->HasRewardedVideo(adUnitId)) _adapter->ShowRewardedVideo(adUnitId, from);
}

std::vector<Reward> AdManager::GetAvailableRewards(const std::string& adUnitId) {
    return _adapter->GetAvailableRewards(adUnitId);
}

void AdManager::SelectReward(const std::string& adUnitId, const Reward& reward) {
    _adapter->SelectReward(adUnitId, reward);
}

// The size argument is unnamed because it is ignored; the adapter gets just the unit and the
// position.
void AdManager::RequestBanner(const std::string& adUnitId, AdPosition position, MaxAdSize) {
    _adapter->RequestBanner(adUnitId, position);
}

void AdManager::DisableBanner() {
    _adapter->RestartBannerAdUnits();
    _adapter->ClearBannerAdUnits();
}

void AdManager::EnableBanner() {
    _adapter->SetupBannerAdUnits(_bannerMoPubAdUnits);
}

// Derived from the adapter instead of a flag: true as soon as one configured unit has request data
// there. With no banner units it is false.
bool AdManager::IsBannerEnabled() const {
    for (const auto& id : _bannerMoPubAdUnits)
        if (_adapter->BannerRequestData(id)) return true;
    return false;
}

}  // namespace tidepool::services::production
