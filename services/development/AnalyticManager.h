/*
 * Stands in for an analytics service by keeping two independent flags, one for initialization and
 * one for the enable switch. The event methods consult only the first, so DisableAnalytics does
 * not silence their checks. Consent, pause and text properties are ignored.
 */
#pragma once

#include "services/IAnalyticManager.h"

namespace tidepool::services::development {

// Simulated analytics: calls are checked as production checks them (platform list, parameter types) and
// then dropped. Sending needs only Initialize, not the enable switch.
class AnalyticManager final : public IAnalyticManager {
public:
    // Nothing here clears this flag again, so the checks stay on for the rest of the object's
    // life.
    void Initialize() override { _isInitialized = true; }
    void EnableAnalytics() override { _isEnabled = true; }
    void DisableAnalytics() override { _isEnabled = false; }
    bool IsEnabled() const override { return _isEnabled; }
    bool IsInitialized() const override { return _isInitialized; }
    void SetConsentStatus(bool) override {}

    void SendEvent(const std::string& eventName, const std::vector<AnalyticPlatform>& platforms) override;
    void SendEvent(const std::string& eventName, float value,
                   const std::vector<AnalyticPlatform>& platforms) override;
    // The parameters may be null, which counts as having none to check.
    void SendEvent(const std::string& label, const AnalyticParameters* parameters) override;
    void SendEvent(const std::string& label, const AnalyticParameters* parameters, float value) override;

    void SetCustomDimension(const std::string& label, int value,
                            const std::vector<std::pair<std::string, int>>& dimension) override;
    void SetUserProperty(const std::string& propertyLabel, int value,
                         const std::vector<int>& valueList) override;
    void SetUserProperty(const std::string&, const std::string&) override {}

    void OnApplicationPause(bool) override {}

private:
    // Reported through IsEnabled and read nowhere else in this class.
    bool _isEnabled = false;
    bool _isInitialized = false;
};

}  // namespace tidepool::services::development
