#pragma once

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "sdk/common/Secret.h"

namespace tidepool::sdk {

// The Facebook SDK's own settings, passed back to it at initialisation.
struct FacebookInitSettings {
    std::string appId;
    Secret clientToken;
    bool cookie = true;
    bool logging = true;
    bool status = true;
    bool xfbml = false;
    bool frictionlessRequests = true;
};

// Facebook app events: activation, app events with an optional value and parameters, and the
// advertiser-identifier collection switch.
class FacebookSdk {
public:
    using ParameterValue = std::variant<int, long long, float, double, bool, std::string>;
    using Parameters = std::vector<std::pair<std::string, ParameterValue>>;

    virtual ~FacebookSdk() = default;

    virtual const FacebookInitSettings& Settings() const = 0;
    virtual bool IsInitialized() const = 0;
    // onInitComplete runs on the main thread once initialisation has ended, successful or not.
    virtual void Init(const FacebookInitSettings& settings, const std::string& javascriptSdkLocale,
                      std::function<void()> onInitComplete) = 0;
    virtual void ActivateApp() = 0;
    virtual void LogAppEvent(const std::string& logEvent, std::optional<float> valueToSum,
                             const Parameters* parameters) = 0;
    virtual void SetAdvertiserIdCollectionEnabled(bool enabled) = 0;
};

}  // namespace tidepool::sdk
