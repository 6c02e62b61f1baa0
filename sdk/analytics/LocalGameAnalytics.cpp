#include "sdk/analytics/LocalGameAnalytics.h"

#include "engine/core/World.h"

namespace tidepool::sdk {

LocalGameAnalytics::LocalGameAnalytics(engine::World& world, const SdkEnvironment& environment)
    : _environment(environment), _journal(environment.JournalPath("gameanalytics"), world.Time()) {}

void LocalGameAnalytics::Initialize() {
    _journal.Write("Initialize", {{"gameKey", _environment.gameAnalytics.gameKey.Redacted()},
                                  {"secretKey", _environment.gameAnalytics.secretKey.Redacted()}});
    _initialized = true;
}

void LocalGameAnalytics::SetEnabledEventSubmission(bool enabled) {
    _submissionEnabled = enabled;
    _journal.Write("SetEnabledEventSubmission", {{"enabled", enabled}});
}

void LocalGameAnalytics::Design(const std::string& eventName, std::optional<float> value) {
    nlohmann::ordered_json fields = {{"eventId", eventName}};
    if (value) fields["value"] = *value;
    fields["sent"] = _initialized && _submissionEnabled;
    if (!_initialized)
        fields["reason"] = "not initialised";
    else if (!_submissionEnabled)
        fields["reason"] = "event submission disabled";
    _journal.Write("NewDesignEvent", std::move(fields));
}

}  // namespace tidepool::sdk
