#pragma once

#include <string_view>

#include "remote_config/UserAttributes.h"

namespace tidepool::remote_config {
class RCManager;
}

namespace tidepool::core {

// The version the game reports with the applied remote-config variant.
inline constexpr std::string_view kApplicationVersion = "1.0.0";

// Starts the remote configuration the way the services facade's InitializeRemoteConfig does: a client set-up
// whose ad, analytics and attribution hooks reach the services layer (Conveyo::Ads(), CV_AnalyticsUtility,
// CV_AppTrackingAnalyticUtility, the pacing object's remote-config token), handed to the manager; and the
// facade's link to the manager, through which it fetches again at every new session and reads the
// interstitial show gap. Every hook asks for the live facade when it is called, so settings applied after it
// has gone are skipped rather than fatal.
void InitializeRemoteConfig(remote_config::RCManager& manager, remote_config::UserAttributes userAttributes);

}  // namespace tidepool::core
