/*
 * Records attribution calls in a journal and decides for each event whether it counts as sent.
 * Start sets the flag that TrackEvent checks first, and accepted transaction ids are remembered
 * for the life of the object.
 */
#include "sdk/attribution/LocalAttribution.h"

#include "engine/core/World.h"

namespace tidepool::sdk {
namespace {
nlohmann::ordered_json Pairs(const std::vector<std::pair<std::string, std::string>>& pairs) {
    nlohmann::ordered_json object = nlohmann::ordered_json::object();
    // A repeated key keeps its first position but takes the last value.
    for (const auto& [key, value] : pairs) object[key] = value;
    return object;
}
}  // namespace

LocalAttribution::LocalAttribution(engine::World& world, const SdkEnvironment& environment)
    : _journal(environment.JournalPath("attribution"), world.Time()) {}

void LocalAttribution::Start(const AttributionConfig& config) {
    // Indexed by AttributionLogLevel, so the names must follow the order of that enum.
    static const char* levels[] = {"verbose", "debug", "info", "warn", "error", "assert", "suppress"};
    _journal.Write("Start", [&] {
        return Journal::Fields{
            {"appToken", config.appToken.Redacted()},
            {"environment",
             config.environment == AttributionEnvironment::Production ? "production" : "sandbox"},
            {"logLevel", levels[static_cast<int>(config.logLevel)]},
            {"ignored", _started}};
    });
    _started = true;
}

void LocalAttribution::TrackEvent(const AttributionEvent& event) {
    const char* reason = nullptr;
    // The id is inserted only once started, so an event sent too early does not use up its id.
    // This stays outside the lambda because duplicates must be tracked even when nothing is
    // written.
    if (!_started)
        reason = "not started";
    else if (!event.transactionId.empty() && !_transactionIds.insert(event.transactionId).second)
        reason = "duplicate transaction id";
    _journal.Write("TrackEvent", [&] {
        Journal::Fields fields = {{"eventToken", Secret::Redact(event.eventToken)}};
        if (event.revenue) {
            fields["revenue"] = *event.revenue;
            fields["currency"] = event.currency;
        }
        fields["callbackParameters"] = Pairs(event.callbackParameters);
        fields["partnerParameters"] = Pairs(event.partnerParameters);
        if (!event.transactionId.empty()) fields["transactionId"] = event.transactionId;
        if (!event.callbackId.empty()) fields["callbackId"] = event.callbackId;
        if (reason) fields["reason"] = reason;
        fields["sent"] = reason == nullptr;
        return fields;
    });
}

}  // namespace tidepool::sdk
