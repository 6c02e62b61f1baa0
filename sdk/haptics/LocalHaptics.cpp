/*
 * Stands in for a vibration motor by counting pulses and cancels and journalling them. Pulse and
 * Cancel do not depend on Initialize having run.
 */
#include "sdk/haptics/LocalHaptics.h"

#include "engine/core/World.h"

namespace tidepool::sdk {

std::string_view ToString(HapticTypes type) {
    // There is no default case, so a compiler can warn about an enumerator left out; the final
    // return covers values outside the enum.
    switch (type) {
        case HapticTypes::Selection:
            return "Selection";
        case HapticTypes::Success:
            return "Success";
        case HapticTypes::Warning:
            return "Warning";
        case HapticTypes::Failure:
            return "Failure";
        case HapticTypes::LightImpact:
            return "LightImpact";
        case HapticTypes::MediumImpact:
            return "MediumImpact";
        case HapticTypes::HeavyImpact:
            return "HeavyImpact";
        case HapticTypes::None:
            return "None";
    }
    return "None";
}

LocalHaptics::LocalHaptics(engine::World& world, const SdkEnvironment& environment)
    : _journal(environment.JournalPath("haptics"), world.Time()) {}

void LocalHaptics::Initialize() {
    // Repeated calls are harmless: one Initialize line per object.
    if (_initialized) return;
    _initialized = true;
    _journal.Write("Initialize");
}

void LocalHaptics::Pulse(HapticTypes type) {
    // Leaves the count and _lastPulse alone, so LastPulse() keeps the last real pulse.
    if (type == HapticTypes::None) return;
    ++_pulseCount;
    _lastPulse = type;
    _journal.Write("Haptic", [&] { return Journal::Fields{{"type", ToString(type)}}; });
}

void LocalHaptics::Cancel() {
    // Counted even when no pulse came before it.
    ++_cancelCount;
    _journal.Write("Cancel");
}

}  // namespace tidepool::sdk
