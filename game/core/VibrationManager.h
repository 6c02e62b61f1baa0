#pragma once

#include <vector>

#include "engine/tween/TweenHandle.h"
#include "game/core/TweenWrapper.h"
#include "sdk/haptics/Haptics.h"

namespace tidepool::core {

// The one entry point for haptic feedback: single pulses, pulse trains for a while and endless trains,
// all gated by the player's vibration switch and limited to one pulse per 0.1 s, whoever asks (pulses from
// different callers closer than that collapse into one). Pulses go to the haptics of the assets host, whose
// object also owns every haptic timer.
class VibrationManager {
public:
    VibrationManager() = delete;

    static constexpr float kPulseGap = 0.1f;

    static void Vibrate(sdk::HapticTypes hapticType, bool ignoreTimeScale);
    // A train of pulses for `seconds`, one a frame whenever the last pulse is 0.1 s old, whatever the
    // frequency. Replaces the running train.
    static void TriggerVibrationForSeconds(sdk::HapticTypes hapticType, float seconds, float frequency,
                                           bool ignoreTimeScale);
    // An endless train that cycles through the types in order, or picks one at random for every pulse,
    // until ReleaseVibration or another train.
    static void TriggerVibration(std::vector<sdk::HapticTypes> hapticTypes, bool isRandom, float frequency,
                                 bool ignoreTimeScale);
    static void ReleaseVibration();

    // True for 0.1 s after a pulse.
    static bool IsPulseMarked() { return _androidVibrating; }
    // Forgets the state of the run; the assets host calls it when it goes.
    static void Reset();

private:
    static void StartTrain(std::function<sdk::HapticTypes()> chooser, float frequency, bool ignoreTimeScale);
    // Fires the pulse and marks it, clearing the mark kPulseGap later on the chosen clock.
    static void Pulse(sdk::HapticTypes type, bool ignoreTimeScale);

    inline static bool _androidVibrating = false;
    inline static TweenWrapper _tweenWrapper;
    inline static engine::TweenHandle _markClear;
};

}  // namespace tidepool::core
