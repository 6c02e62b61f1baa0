/*
 * Declares the interface for attribution tracking and the plain data it takes. A caller passes a
 * config to Start, then builds an event from its token, fills in the optional parts and hands it
 * to TrackEvent.
 */
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "sdk/common/Secret.h"

namespace tidepool::sdk {

enum class AttributionEnvironment { Sandbox, Production };
// LocalAttribution uses these values as indexes into a table of names, so a change in order or
// number must be made there too.
enum class AttributionLogLevel { Verbose, Debug, Info, Warn, Error, Assert, Suppress };

struct AttributionConfig {
    Secret appToken;
    AttributionEnvironment environment = AttributionEnvironment::Production;
    AttributionLogLevel logLevel = AttributionLogLevel::Suppress;
};

// One event as the attribution SDK takes it: identified by its event token.
struct AttributionEvent {
    explicit AttributionEvent(std::string token) : eventToken(std::move(token)) {}

    void SetRevenue(double amount, std::string currencyCode) {
        revenue = amount;
        currency = std::move(currencyCode);
    }
    // Pairs are kept in call order and a repeated key is not merged here.
    void AddCallbackParameter(std::string key, std::string value) {
        callbackParameters.emplace_back(std::move(key), std::move(value));
    }
    void AddPartnerParameter(std::string key, std::string value) {
        partnerParameters.emplace_back(std::move(key), std::move(value));
    }

    std::string eventToken;
    // None means the event carries no revenue, which differs from an amount of 0.
    std::optional<double> revenue;
    std::string currency;
    std::vector<std::pair<std::string, std::string>> callbackParameters;
    std::vector<std::pair<std::string, std::string>> partnerParameters;
    // Empty means no id, and LocalAttribution then skips its duplicate check.
    std::string transactionId;
    std::string callbackId;
};

// The attribution SDK: started once with the app token, then tracks events.
class AttributionSdk {
public:
    virtual ~AttributionSdk() = default;

    virtual void Start(const AttributionConfig& config) = 0;
    virtual void TrackEvent(const AttributionEvent& event) = 0;
};

}  // namespace tidepool::sdk
