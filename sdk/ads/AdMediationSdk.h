/*
 * An abstract interface in which calls go in through virtual methods and results come back through
 * public events. The usual path is to initialise, wait for OnSdkInitializedEvent, load the
 * plug-ins for the ad units, request an ad, wait for its loaded or failed event, then show it. The
 * ad unit id ties the steps together, so listeners use it to tell answers apart.
 */
#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "sdk/ads/AdSdkTypes.h"

namespace tidepool::sdk {

// The ad-mediation SDK as the services layer calls it: initialise, per ad unit load and show interstitials,
// rewarded videos and banners, and hear the notifications, all on the main thread. A call the SDK cannot
// take (not initialised, nothing loaded) throws, as the native bridge does.
class AdMediationSdk {
public:
    virtual ~AdMediationSdk() = default;

    // Returning does not mean the SDK is ready; OnSdkInitializedEvent tells that.
    // LocalAdMediationSdk ignores a second call.
    virtual void InitializeSdk(const AdSdkConfiguration& configuration) = 0;
    virtual bool IsSdkInitialized() const = 0;
    virtual void ReportApplicationOpen(const std::string& iTunesAppId) = 0;
    virtual void EnableLocationSupport(bool enabled) = 0;

    // Needed before any request for these units. In LocalAdMediationSdk a unit keeps the kind of
    // the first call that names it.
    virtual void LoadInterstitialPluginsForAdUnits(const std::vector<std::string>& adUnitIds) = 0;
    virtual void LoadRewardedVideoPluginsForAdUnits(const std::vector<std::string>& adUnitIds) = 0;
    virtual void LoadBannerPluginsForAdUnits(const std::vector<std::string>& adUnitIds) = 0;

    // The answer is OnInterstitialLoadedEvent or OnInterstitialFailedEvent. Requests made while
    // one is loading share its answer in LocalAdMediationSdk.
    virtual void RequestInterstitialAd(const std::string& adUnitId, const std::string& keywords,
                                       const std::string& userDataKeywords) = 0;
    // Uses up the loaded ad, so showing another takes a new request.
    virtual void ShowInterstitialAd(const std::string& adUnitId) = 0;

    virtual void RequestRewardedVideo(
        const std::string& adUnitId, const std::vector<std::map<std::string, std::string>>& mediationSettings,
        const std::string& keywords, const std::string& userDataKeywords, double latitude, double longitude,
        const std::string& customerId) = 0;
    // A plain query: where ShowRewardedVideo would throw, LocalAdMediationSdk answers false.
    virtual bool HasRewardedVideo(const std::string& adUnitId) const = 0;
    virtual void ShowRewardedVideo(const std::string& adUnitId, const std::string& customData) = 0;
    virtual std::vector<AdReward> GetAvailableRewards(const std::string& adUnitId) const = 0;
    // Takes effect at the next ShowRewardedVideo; LocalAdMediationSdk fixes the reward when the
    // show starts.
    virtual void SelectReward(const std::string& adUnitId, const AdReward& reward) = 0;

    virtual void RequestBanner(const std::string& adUnitId, BannerPosition position, BannerSize size) = 0;
    // Hiding keeps the banner loaded, so it can be shown again without a request.
    virtual void ShowBanner(const std::string& adUnitId, bool show) = 0;
    virtual void RefreshBanner(const std::string& adUnitId, const std::string& keywords,
                               const std::string& userDataKeywords) = 0;
    virtual void DestroyBanner(const std::string& adUnitId) = 0;

    // Notifications (each carries the ad unit id first).
    engine::Event<std::string> OnSdkInitializedEvent;

    engine::Event<std::string, float> OnBannerLoadedEvent;        // height
    engine::Event<std::string, std::string> OnBannerFailedEvent;  // error text
    engine::Event<std::string> OnBannerClickedEvent;
    engine::Event<std::string> OnBannerExpandedEvent;
    engine::Event<std::string> OnBannerCollapsedEvent;

    engine::Event<std::string> OnInterstitialLoadedEvent;
    engine::Event<std::string, std::string> OnInterstitialFailedEvent;
    engine::Event<std::string> OnInterstitialShownEvent;
    engine::Event<std::string> OnInterstitialClickedEvent;
    engine::Event<std::string> OnInterstitialDismissedEvent;
    engine::Event<std::string> OnInterstitialExpiredEvent;

    engine::Event<std::string> OnRewardedVideoLoadedEvent;
    engine::Event<std::string, std::string> OnRewardedVideoFailedEvent;
    engine::Event<std::string> OnRewardedVideoExpiredEvent;
    engine::Event<std::string> OnRewardedVideoShownEvent;
    engine::Event<std::string> OnRewardedVideoClickedEvent;
    // In LocalAdMediationSdk OnRewardedVideoClosedEvent still follows this one.
    engine::Event<std::string, std::string> OnRewardedVideoFailedToPlayEvent;
    // Comes before the closed event in LocalAdMediationSdk, so a listener knows at closing whether
    // a reward was earned.
    engine::Event<std::string, std::string, float> OnRewardedVideoReceivedRewardEvent;  // label, amount
    engine::Event<std::string> OnRewardedVideoClosedEvent;
    engine::Event<std::string> OnRewardedVideoLeavingApplicationEvent;

    engine::Event<std::string, ImpressionData> OnImpressionTrackedEvent;
    engine::Event<std::string, float> OnAdapterResponseTimeEvent;  // seconds the network adapter took
};

}  // namespace tidepool::sdk
