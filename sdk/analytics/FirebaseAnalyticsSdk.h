#pragma once

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

namespace tidepool::sdk {

// A typed Firebase event parameter: text, number or integer.
struct FirebaseParameter {
    std::string name;
    std::variant<std::string, double, std::int64_t> value;
};

// Firebase Analytics: events with typed parameters, user properties and the collection switch.
class FirebaseAnalyticsSdk {
public:
    virtual ~FirebaseAnalyticsSdk() = default;

    virtual void LogEvent(const std::string& name) = 0;
    virtual void LogEvent(const std::string& name, const std::vector<FirebaseParameter>& parameters) = 0;
    virtual void SetUserProperty(const std::string& name, const std::string& property) = 0;
    virtual void SetAnalyticsCollectionEnabled(bool enabled) = 0;
};

}  // namespace tidepool::sdk
