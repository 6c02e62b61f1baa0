#pragma once

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace tidepool::remote_config {

// The calls the remote settings make into the services layer, as hooks, so this package depends on nothing
// of that layer. The services facade fills them when it builds the client set-up; a hook left empty is
// skipped with a log line naming it, so the package also runs (and is tested) without the services.
//
// The wiring, in Conveyo::InitializeRemoteConfig (all names are the services layer's):
//   setInterstitialParameters   -> Conveyo::Ads().SetInterstitialParameters(gaps)
//   setRewardedVideoParameters  -> Conveyo::Ads().SetRewardedVideoParameters(gaps)
//   setMopubStatus              -> Conveyo::Ads().SetMopubStatus(enabled)
//   restartAds                  -> Conveyo::Ads().Restart()
//   sendAnalyticsEvent          -> CV_AnalyticsUtility::SendEventWithParameters(name, parameters), each pair
//                                  becoming one AnalyticValue holding the std::string, in the same order
//   sendAppTrackingEvent        -> CV_AppTrackingAnalyticUtility::SendAppTrackingAnalyticEvent(token,
//   parameters) remoteConfigToken           -> ConveyoUtilityManager::Instance() ? its
//   CV_AppTrackingConfig().RemoteConfigToken
//                                  : std::nullopt
//   applicationVersion          -> the application's version text
struct ServicesBridge {
    using Parameters = std::vector<std::pair<std::string, std::string>>;

    std::function<void(std::vector<int> requestWaitIntervals)> setInterstitialParameters;
    std::function<void(std::vector<int> requestWaitIntervals)> setRewardedVideoParameters;
    std::function<void(bool enabled)> setMopubStatus;
    std::function<void()> restartAds;
    std::function<void(const std::string& eventName, const Parameters& parameters)> sendAnalyticsEvent;
    std::function<void(const std::string& eventToken, const Parameters& parameters)> sendAppTrackingEvent;
    // Nothing when the utility manager that holds the attribution settings does not exist (yet).
    std::function<std::optional<std::string>()> remoteConfigToken;
    std::function<std::string()> applicationVersion;
};

}  // namespace tidepool::remote_config
