#pragma once

#include <functional>
#include <optional>
#include <string>

#include "services/AnalyticParameters.h"

namespace tidepool::sdk {
class FacebookSdk;
}

namespace tidepool::services::production {

// Facebook app events. Consent switches advertiser-identifier collection; after initialisation collection
// follows the ad SDK's answer whether personal information may be collected.
class FacebookAnalyticsHandler {
public:
    FacebookAnalyticsHandler(sdk::FacebookSdk& sdk, std::function<bool()> canCollectPersonalInfo)
        : _sdk(sdk), _canCollectPersonalInfo(std::move(canCollectPersonalInfo)) {}
    FacebookAnalyticsHandler(const FacebookAnalyticsHandler&) = delete;
    FacebookAnalyticsHandler& operator=(const FacebookAnalyticsHandler&) = delete;

    void Initialize();
    void SendEvent(const std::string& eventName, std::optional<float> value,
                   const AnalyticParameters* parameters);
    void SetConsentStatus(bool consent);
    void OnApplicationPause(bool paused);

private:
    void InitializeOrActivate();
    void InitCallback();

    sdk::FacebookSdk& _sdk;
    std::function<bool()> _canCollectPersonalInfo;
};

}  // namespace tidepool::services::production
