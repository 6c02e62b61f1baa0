#pragma once

#include "sdk/common/Journal.h"
#include "sdk/common/SdkEnvironment.h"
#include "sdk/haptics/Haptics.h"

namespace tidepool::engine {
class World;
}

namespace tidepool::sdk {

// The vibration motor on this machine: journals every pulse and cancel it would have played
// (<data>/sdk/haptics.jsonl) and counts them, so a person or a test can see what the player would have felt.
class LocalHaptics final : public Haptics {
public:
    LocalHaptics(engine::World& world, const SdkEnvironment& environment);

    void Initialize() override;
    void Pulse(HapticTypes type) override;
    void Cancel() override;

    bool IsInitialized() const { return _initialized; }
    int PulseCount() const { return _pulseCount; }
    HapticTypes LastPulse() const { return _lastPulse; }
    int CancelCount() const { return _cancelCount; }
    const Journal& GetJournal() const { return _journal; }

private:
    Journal _journal;
    bool _initialized = false;
    int _pulseCount = 0;
    int _cancelCount = 0;
    HapticTypes _lastPulse = HapticTypes::None;
};

}  // namespace tidepool::sdk
