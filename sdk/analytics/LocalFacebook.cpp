/*
 * Records initialisation, activation, app events and the collection switch in a journal. Init
 * answers later through the delayed callbacks, and that answer sets the initialised flag, which
 * later entries report as "sent". The collection switch is a second flag, copied into each app
 * event.
 */
#include "sdk/analytics/LocalFacebook.h"

#include "engine/core/World.h"

namespace tidepool::sdk {

// The settings are copied once here, but the delay and outcome of initialisation are read later
// through the environment reference, so the environment must outlive this object.
LocalFacebook::LocalFacebook(engine::World& world, const SdkEnvironment& environment)
    : _environment(environment),
      _journal(environment.JournalPath("facebook"), world.Time()),
      _callbacks(world) {
    _settings.appId = environment.facebook.appId;
    _settings.clientToken = environment.facebook.clientToken;
}

void LocalFacebook::Init(const FacebookInitSettings& settings, const std::string& javascriptSdkLocale,
                         std::function<void()> onInitComplete) {
    // The passed settings are only journalled, the token redacted; Settings() keeps returning the
    // constructor's values.
    _journal.Write("Init", [&] {
        return Journal::Fields{{"appId", settings.appId},
                               {"clientToken", settings.clientToken.Redacted()},
                               {"cookie", settings.cookie},
                               {"logging", settings.logging},
                               {"status", settings.status},
                               {"xfbml", settings.xfbml},
                               {"frictionlessRequests", settings.frictionlessRequests},
                               {"locale", javascriptSdkLocale}};
    });
    _callbacks.PostAfter(
        _environment.facebook.initialisationSeconds, [this, onInitComplete = std::move(onInitComplete)] {
            // Success sticks: after one successful Init, a later failing one gives true || false,
            // still true. Set before onInitComplete runs, so that callback can read
            // IsInitialized().
            _initialized = _initialized || _environment.facebook.initialisationSucceeds;
            _journal.Write("notify", [&] {
                return Journal::Fields{{"event", "InitComplete"}, {"initialized", _initialized}};
            });
            if (onInitComplete) onInitComplete();
        });
}

void LocalFacebook::ActivateApp() {
    // A call before initialisation is journalled with "sent" false and is not queued for later.
    _journal.Write("ActivateApp", [&] { return Journal::Fields{{"sent", _initialized}}; });
}

void LocalFacebook::LogAppEvent(const std::string& logEvent, std::optional<float> valueToSum,
                                const Parameters* parameters) {
    _journal.Write("LogAppEvent", [&] {
        Journal::Fields fields = {{"logEvent", logEvent}};
        // Tests for presence, so a value of 0 is still written.
        if (valueToSum) fields["valueToSum"] = *valueToSum;
        if (parameters) {
            Journal::Fields object = Journal::Fields::object();
            // A repeated name overwrites the earlier entry: "level" 3 then "level" 4 leaves 4.
            for (const auto& [name, value] : *parameters)
                std::visit([&object, &key = name](const auto& v) { object[key] = v; }, value);
            fields["parameters"] = std::move(object);
        }
        fields["advertiserId"] = _advertiserIdCollection;
        fields["sent"] = _initialized;
        return fields;
    });
}

void LocalFacebook::SetAdvertiserIdCollectionEnabled(bool enabled) {
    // Affects only events logged from now on, whether or not Init has answered.
    _advertiserIdCollection = enabled;
    _journal.Write("SetAdvertiserIdCollectionEnabled", [&] { return Journal::Fields{{"enabled", enabled}}; });
}

}  // namespace tidepool::sdk
