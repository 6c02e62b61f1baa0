/*
 * Journals design events together with a verdict on whether they would have been sent. Both
 * overloads of NewDesignEvent end in Design, which derives that verdict from the two flags set by
 * the other calls.
 */
#include "sdk/analytics/LocalGameAnalytics.h"

#include "engine/core/World.h"

namespace tidepool::sdk {

// The environment is kept by reference, so it must outlive this object.
LocalGameAnalytics::LocalGameAnalytics(engine::World& world, const SdkEnvironment& environment)
    : _environment(environment), _journal(environment.JournalPath("gameanalytics"), world.Time()) {}

void LocalGameAnalytics::Initialize() {
    _journal.Write("Initialize", [&] {
        return Journal::Fields{{"gameKey", _environment.gameAnalytics.gameKey.Redacted()},
                               {"secretKey", _environment.gameAnalytics.secretKey.Redacted()}};
    });
    _initialized = true;
}

void LocalGameAnalytics::SetEnabledEventSubmission(bool enabled) {
    _submissionEnabled = enabled;
    _journal.Write("SetEnabledEventSubmission", [&] { return Journal::Fields{{"enabled", enabled}}; });
}

void LocalGameAnalytics::Design(const std::string& eventName, std::optional<float> value) {
    _journal.Write("NewDesignEvent", [&] {
        Journal::Fields fields = {{"eventId", eventName}};
        // Leaving the key out keeps an event without a value distinct from one whose value is 0.
        if (value) fields["value"] = *value;
        fields["sent"] = _initialized && _submissionEnabled;
        // Initialisation is tested first, so when both conditions fail the reason is "not
        // initialised".
        if (!_initialized)
            fields["reason"] = "not initialised";
        else if (!_submissionEnabled)
            fields["reason"] = "event submission disabled";
        return fields;
    });
}

}  // namespace tidepool::sdk
