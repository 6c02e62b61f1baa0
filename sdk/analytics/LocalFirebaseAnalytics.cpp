/*
 * Turns each analytics call into one journal line, built by a lambda that the journal runs during
 * the call and skips when it has no file. Events are recorded even while collection is off; the
 * shared flag only decides their "sent" value.
 */
#include "sdk/analytics/LocalFirebaseAnalytics.h"

#include "engine/core/World.h"

namespace tidepool::sdk {

LocalFirebaseAnalytics::LocalFirebaseAnalytics(engine::World& world, const SdkEnvironment& environment)
    : _journal(environment.JournalPath("firebase_analytics"), world.Time()) {}

void LocalFirebaseAnalytics::LogEvent(const std::string& name,
                                      const std::vector<FirebaseParameter>& parameters) {
    _journal.Write("LogEvent", [&] {
        // Starting from an explicit array makes an event without parameters show [] instead of
        // null.
        Journal::Fields list = Journal::Fields::array();
        for (const auto& parameter : parameters) {
            Journal::Fields entry = {{"name", parameter.name}};
            std::visit(
                [&entry](const auto& value) {
                    using T = std::decay_t<decltype(value)>;
                    // Any alternative that is neither string nor double is labelled "long", so an
                    // integer 5 gives type "long", value 5.
                    entry["type"] = std::is_same_v<T, std::string> ? "string"
                                    : std::is_same_v<T, double>    ? "double"
                                                                   : "long";
                    entry["value"] = value;
                },
                parameter.value);
            list.push_back(std::move(entry));
        }
        return Journal::Fields{{"name", name}, {"parameters", list}, {"sent", _collectionEnabled}};
    });
}

void LocalFirebaseAnalytics::SetUserProperty(const std::string& name, const std::string& property) {
    _journal.Write("SetUserProperty", [&] {
        return Journal::Fields{{"name", name}, {"property", property}, {"sent", _collectionEnabled}};
    });
}

void LocalFirebaseAnalytics::SetAnalyticsCollectionEnabled(bool enabled) {
    // Set outside the lambda, since without a journal file the lambda never runs and the flag must
    // still change.
    _collectionEnabled = enabled;
    _journal.Write("SetAnalyticsCollectionEnabled", [&] { return Journal::Fields{{"enabled", enabled}}; });
}

}  // namespace tidepool::sdk
