/*
 * Turns haptic requests into pulses that keep a minimum gap, using shared static state: a flag set
 * by Pulse and cleared by a delayed call. Vibrate fires directly, while the two trigger functions
 * start a repeating timer through StartTrain that tries a pulse on its updates. One train handle
 * is held, so a trigger cancels the previous train before starting its own. The timers sit on the
 * assets host's object, and without that host requests do nothing.
 */
#include "game/core/VibrationManager.h"

#include <memory>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/tween/TweenSystem.h"
#include "game/core/AssetsManager.h"
#include "game/core/GameDataManager.h"

namespace tidepool::core {
namespace {

// A switched-off setting and an absent host look the same to callers: null, meaning nothing to do.
AssetsManager* Host() {
    return GameDataManager::IsVibrateEnabled() ? AssetsManager::Instance() : nullptr;
}

engine::TweenSystem& TweensOf(AssetsManager& host) {
    return host.world().System<engine::TweenSystem>();
}

}  // namespace

// Drops the handles without cancelling; the timers belong to the host's object and end with it.
void VibrationManager::Reset() {
    _androidVibrating = false;
    _tweenWrapper = {};
    _markClear = {};
}

void VibrationManager::Pulse(sdk::HapticTypes type, bool ignoreTimeScale) {
    AssetsManager* host = AssetsManager::Instance();
    if (!host) return;
    _androidVibrating = true;
    if (sdk::Haptics* haptics = host->Haptics()) haptics->Pulse(type);
    _markClear.Cancel();
    _markClear =
        TweensOf(*host).DelayedCall(host->gameObject(), kPulseGap, [] { _androidVibrating = false; });
    // On the game clock at time scale 0 the mark does not clear, which blocks later pulses, so
    // callers in a paused game need to pass true.
    _markClear.SetIgnoreTimeScale(ignoreTimeScale);
}

void VibrationManager::Vibrate(sdk::HapticTypes hapticType, bool ignoreTimeScale) {
    if (!Host() || _androidVibrating) return;
    Pulse(hapticType, ignoreTimeScale);
}

void VibrationManager::StartTrain(std::function<sdk::HapticTypes()> chooser, float frequency,
                                  bool ignoreTimeScale) {
    AssetsManager* host = AssetsManager::Instance();
    if (!host) return;
    // The pulses come from the timer's per-frame update; its own period only keeps it repeating.
    engine::TweenHandle train =
        TweensOf(*host).Timer(host->gameObject(), frequency > 0.f ? frequency : kPulseGap,
                              [chooser = std::move(chooser), ignoreTimeScale](float) {
                                  // The chooser runs only when a pulse is due, so frames skipped
                                  // inside the gap do not advance a cycling train.
                                  if (!_androidVibrating) Pulse(chooser(), ignoreTimeScale);
                              });
    train.SetLoopClamp(0).SetIgnoreTimeScale(ignoreTimeScale);
    _tweenWrapper = TweenWrapper::GetWrapped(train, host->gameObject());
}

void VibrationManager::TriggerVibrationForSeconds(sdk::HapticTypes hapticType, float seconds, float frequency,
                                                  bool ignoreTimeScale) {
    AssetsManager* host = Host();
    if (!host) return;
    _tweenWrapper.Cancel();
    StartTrain([hapticType] { return hapticType; }, frequency, ignoreTimeScale);
    // Ends this train only: one started meanwhile runs on.
    const engine::TweenHandle train = _tweenWrapper.Tween();
    TweensOf(*host)
        .DelayedCall(host->gameObject(), seconds, [train] { train.Cancel(); })
        .SetIgnoreTimeScale(ignoreTimeScale);
}

void VibrationManager::TriggerVibration(std::vector<sdk::HapticTypes> hapticTypes, bool isRandom,
                                        float frequency, bool ignoreTimeScale) {
    AssetsManager* host = Host();
    if (!host || hapticTypes.empty()) return;
    // Also clears the pulse mark, so the new train's first pulse does not wait out the gap left by
    // an earlier one.
    ReleaseVibration();
    // Held by shared pointer so the position survives copying of the chooser; with three types the
    // picks run 0, 1, 2, 0.
    auto next = std::make_shared<size_t>(0);
    engine::World* world = &host->world();
    StartTrain(
        [types = std::move(hapticTypes), isRandom, next, world] {
            if (isRandom)
                return types[static_cast<size_t>(world->Random().Range(0, static_cast<int>(types.size())))];
            const sdk::HapticTypes type = types[*next];
            *next = (*next + 1) % types.size();
            return type;
        },
        frequency, ignoreTimeScale);
}

void VibrationManager::ReleaseVibration() {
    AssetsManager* host = Host();
    if (!host) return;
    _tweenWrapper.Cancel();
    if (sdk::Haptics* haptics = host->Haptics()) haptics->Cancel();
    _markClear.Cancel();
    _androidVibrating = false;
}

}  // namespace tidepool::core
