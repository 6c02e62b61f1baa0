/*
 * Schedules the tutorial hand through a single delayed call, kept in _tweenWrapper, so at most one
 * showing is pending. Both show methods look up a prepared phase, convert its objects to world
 * positions and pass the result to TutorialManager, but at different moments.
 */
#include "game/core/EasyTutorialHandler.h"

#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "engine/tween/TweenSystem.h"

namespace tidepool::core {

HandMovementData EasyTutorialHandler::HandMovementDataWithTransforms::ToHandMovementData() const {
    HandMovementData data;
    data.RenderingCam = RenderingCamera;
    data.HandActionType = HandActionType;
    // A missing object leaves the position at the default of HandMovementData.
    if (FromObject) data.StartWorldPos = FromObject->transform().Position();
    if (ToObject) data.EndWorldPos = ToObject->transform().Position();
    data.LoopType = LoopType;
    data.Time = Time;
    return data;
}

const EasyTutorialHandler::HandMovementDataWithTransforms* EasyTutorialHandler::Phase(int index) const {
    if (index < 0 || static_cast<size_t>(index) >= _tutorialPhases.size()) {
        engine::Log::Error("EasyTutorialHandler on '" + gameObject().Name() + "': no tutorial phase " +
                           std::to_string(index));
        return nullptr;
    }
    return &_tutorialPhases[static_cast<size_t>(index)];
}

void EasyTutorialHandler::ShowAfter(float delay, std::function<void()> show) {
    _tweenWrapper.Cancel();
    _tweenWrapper = TweenWrapper::GetWrapped(
        world().System<engine::TweenSystem>().DelayedCall(gameObject(), delay, std::move(show)),
        gameObject());
}

void EasyTutorialHandler::ShowTutorial(int index, float delay) {
    // Cancelled before the index is checked, so a bad index still drops the showing that was
    // pending.
    _tweenWrapper.Cancel();
    if (!Phase(index)) return;
    // Captures the index, not the phase pointer, because SetTutorialPhases may replace the list
    // during the delay; the phase is looked up again when the call fires.
    ShowAfter(delay, [this, index] {
        if (const HandMovementDataWithTransforms* phase = Phase(index))
            TutorialManager::ShowHand(phase->ToHandMovementData());
    });
}

void EasyTutorialHandler::ShowWithCustomCamera(int index, engine::Camera* camera, float delay) {
    _tweenWrapper.Cancel();
    const HandMovementDataWithTransforms* phase = Phase(index);
    if (!phase) return;
    HandMovementData data = phase->ToHandMovementData();
    data.RenderingCam = engine::Ref<engine::Camera>(camera);
    // The data is captured by value, so later changes to the phases do not affect it.
    ShowAfter(delay, [data] { TutorialManager::ShowHand(data); });
}

void EasyTutorialHandler::Finish() {
    _tweenWrapper.Cancel();
    TutorialManager::HideHand();
}

}  // namespace tidepool::core
