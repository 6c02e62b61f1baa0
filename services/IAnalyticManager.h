#pragma once

#include <string>
#include <utility>
#include <vector>

#include "services/AnalyticParameters.h"
#include "services/AnalyticPlatform.h"

namespace tidepool::services {

// Fans analytics events out to the three back ends. Plain and valued events reach the platforms the caller
// lists, in that order; events with named parameters reach Firebase, then Facebook, never GameAnalytics.
// Nothing is sent before the manager is initialised and enabled.
class IAnalyticManager {
public:
    virtual ~IAnalyticManager() = default;

    virtual void Initialize() = 0;
    virtual void EnableAnalytics() = 0;
    virtual void DisableAnalytics() = 0;
    virtual bool IsEnabled() const = 0;
    virtual bool IsInitialized() const = 0;
    virtual void SetConsentStatus(bool consentStatus) = 0;

    virtual void SendEvent(const std::string& eventName, const std::vector<AnalyticPlatform>& platforms) = 0;
    virtual void SendEvent(const std::string& eventName, float value,
                           const std::vector<AnalyticPlatform>& platforms) = 0;
    // parameters may be null ("no dictionary").
    virtual void SendEvent(const std::string& label, const AnalyticParameters* parameters) = 0;
    virtual void SendEvent(const std::string& label, const AnalyticParameters* parameters, float value) = 0;

    // Firebase user properties from a value and ascending bands: (band name, threshold) pairs or thresholds.
    virtual void SetCustomDimension(const std::string& label, int value,
                                    const std::vector<std::pair<std::string, int>>& dimension) = 0;
    virtual void SetUserProperty(const std::string& propertyLabel, int value,
                                 const std::vector<int>& valueList) = 0;
    virtual void SetUserProperty(const std::string& propertyLabel, const std::string& value) = 0;

    virtual void OnApplicationPause(bool paused) = 0;
};

}  // namespace tidepool::services
