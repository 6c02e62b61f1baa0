/*
 * Routes the game's ad calls to the facade's ad manager, using the first unit of each configured
 * list. FirstUnit is the gate: its null stands for a missing facade as well as an empty list, and
 * callers then stop without touching the ad manager. A show that finds an ad ready is counted for
 * attribution before it is started. When a show ends, the Handle methods raise the outcome and
 * then request the next ad.
 */
#include "services/CV_AdUtility.h"

#include "services/CV_AppTrackingAnalyticUtility.h"
#include "services/Conveyo.h"

namespace tidepool::services {
namespace {
// The first unit of a list, or null without a facade or with an empty list.
const std::string* FirstUnit(std::vector<AdInfo> MoPubAdManagerConfig::*list) {
    // The pointer returned below aims into the facade's own config, so it must not be kept beyond
    // the facade's life; the callers here use it at once.
    if (!Conveyo::Instance()) return nullptr;
    const auto& units = Conveyo::AdUnits().*list;
    return units.empty() ? nullptr : &units.front().id;
}
}  // namespace

bool CV_AdUtility::HasRewardedVideo() {
    const std::string* unit = FirstUnit(&MoPubAdManagerConfig::RewardedAdUnits);
    return unit && Conveyo::Ads().HasRewardedVideo(*unit);
}

bool CV_AdUtility::ShowRewardedAd(const std::string& from) {
    return ShowRewardedPrivate(from);
}

bool CV_AdUtility::ShowRewardedPrivate(const std::string& from) {
    // Stored before the checks, so RewardedFrom() gives this label even when no video could be
    // shown.
    _rewardedFrom = from;
    const std::string* unit = FirstUnit(&MoPubAdManagerConfig::RewardedAdUnits);
    if (!unit) return false;
    // Read before the show call, so the count and the return value describe the state at the
    // moment of asking. The show is passed on even when this is false.
    const bool available = Conveyo::Ads().HasRewardedVideo(*unit);
    if (available) CV_AppTrackingAnalyticUtility::SetRewardedAdCount();
    Conveyo::Ads().ShowRewardedVideo(*unit, from);
    return available;
}

void CV_AdUtility::RequestRewardedAd() {
    if (const std::string* unit = FirstUnit(&MoPubAdManagerConfig::RewardedAdUnits))
        Conveyo::Ads().RequestRewardedVideo(*unit);
}

bool CV_AdUtility::IsInterstitialReady() {
    const std::string* unit = FirstUnit(&MoPubAdManagerConfig::InterstitialAdUnits);
    return unit && Conveyo::Ads().IsInterstitialReady(*unit);
}

bool CV_AdUtility::ShowInterstitialAd(const std::string&) {
    const std::string* unit = FirstUnit(&MoPubAdManagerConfig::InterstitialAdUnits);
    if (!unit) return false;
    _interstitialTarget.clear();
    const bool ready = Conveyo::Ads().IsInterstitialReady(*unit);
    if (ready) CV_AppTrackingAnalyticUtility::SetInterstitialAdCount();
    Conveyo::Ads().ShowInterstitialAd(*unit);
    return ready;
}

void CV_AdUtility::RequestInterstitialAd() {
    if (const std::string* unit = FirstUnit(&MoPubAdManagerConfig::InterstitialAdUnits))
        Conveyo::Ads().RequestInterstitialAd(*unit);
}

void CV_AdUtility::RequestBanner() {
    if (const std::string* unit = FirstUnit(&MoPubAdManagerConfig::BannerAdUnits))
        Conveyo::Ads().RequestBanner(*unit, AdPosition::BottomCenter, MaxAdSize::Width320Height50);
}

void CV_AdUtility::ShowBanner() {
    const std::string* unit = FirstUnit(&MoPubAdManagerConfig::BannerAdUnits);
    if (!unit) return;
    if (Conveyo::Ads().IsBannerReady(*unit))
        Conveyo::Ads().ShowBanner(*unit);
    else
        RequestBanner();
}

void CV_AdUtility::HideBanner() {
    const std::string* unit = FirstUnit(&MoPubAdManagerConfig::BannerAdUnits);
    if (unit && Conveyo::Ads().IsBannerReady(*unit)) Conveyo::Ads().HideBanner(*unit);
}

void CV_AdUtility::HandleRewardedAdShow(const std::string& unitId, const std::string& from, AdResult result) {
    // Raised before the new request, so handlers run before any change of ad state which that
    // request makes.
    OnRewardedAdWatched.Raise(unitId, from, result);
    RequestRewardedAd();
}

void CV_AdUtility::HandleInterstitialAdShow(const std::string& unitId, AdResult result) {
    OnInterstitialAdWatched.Raise(unitId, _interstitialTarget, result);
    RequestInterstitialAd();
}

void CV_AdUtility::ResetState() {
    _rewardedFrom.clear();
    _interstitialTarget.clear();
}

}  // namespace tidepool::services
