/*
 * Turns each crash-reporter call into a journal line. Reports carry the collection switch as
 * "sent", and the switch does not filter them: a call made while it is off is still written, with
 * sent false.
 */
#include "sdk/crash/LocalCrashlytics.h"

#include "engine/core/World.h"

namespace tidepool::sdk {

LocalCrashlytics::LocalCrashlytics(engine::World& world, const SdkEnvironment& environment)
    : _journal(environment.JournalPath("crashlytics"), world.Time()) {}

void LocalCrashlytics::Log(const std::string& message) {
    _journal.Write("Log", [&] {
        return Journal::Fields{{"message", message}, {"sent", _collectionEnabled}};
    });
}

void LocalCrashlytics::LogException(const std::string& type, const std::string& message) {
    _journal.Write("LogException", [&] {
        return Journal::Fields{{"type", type}, {"message", message}, {"sent", _collectionEnabled}};
    });
}

void LocalCrashlytics::SetCustomKey(const std::string& key, const std::string& value) {
    _journal.Write("SetCustomKey", [&] {
        // The key travels under "name", and the pair is not stored, so setting the same key twice
        // gives two lines.
        return Journal::Fields{{"name", key}, {"value", value}, {"sent", _collectionEnabled}};
    });
}

void LocalCrashlytics::SetUserId(const std::string& identifier) {
    _journal.Write("SetUserId", [&] {
        return Journal::Fields{{"userId", identifier}, {"sent", _collectionEnabled}};
    });
}

void LocalCrashlytics::SetCrashlyticsCollectionEnabled(bool enabled) {
    // Applies to reports from here on; earlier lines keep their old "sent" value. The switch is
    // not saved, so a new object starts with collection on.
    _collectionEnabled = enabled;
    _journal.Write("SetCrashlyticsCollectionEnabled", [&] { return Journal::Fields{{"enabled", enabled}}; });
}

}  // namespace tidepool::sdk
