/*
 * Turns pointer events into an aim and a visible jet. The handlers only record target angles and
 * switch the jet and its effects; Update then writes the targets to the two pivots while a press
 * lasts. A release reads the pivots back as the base for the next drag, so aim carries over from
 * press to press. Enter and exit animations share one routine handle, so that starting one cancels
 * the other.
 */
#include "game/minigames/water_cannon/WaterCannonController.h"

#include <cmath>

#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/physics/Collider.h"
#include "game/core/AnimationPlayback.h"
#include "game/core/UIInputEventHandler.h"
#include "game/core/VibrationManager.h"

namespace tidepool::minigames::water_cannon {
namespace {

// Stored angles come back in 0 .. 360; the drag rule works in -180 .. 180.
float Signed(float degrees) {
    // 350 becomes -10 while 180 stays 180. Values already signed pass unchanged, so applying it
    // repeatedly does no harm.
    return degrees > 180.f ? degrees - 360.f : degrees;
}

}  // namespace

// Has to come before Start, which subscribes to the handler and looks up the jet's animator once.
// Parts may be null: the code using them checks first.
void WaterCannonController::SetParts(const Parts& parts) {
    _uIInputEventHandler = engine::Ref<core::UIInputEventHandler>(parts.uIInputEventHandler);
    _YObject = engine::Ref<engine::Transform>(parts.yObject);
    _XObject = engine::Ref<engine::Transform>(parts.xObject);
    _waterJet = engine::Ref<engine::GameObject>(parts.waterJet);
    _particle1 = engine::Ref<engine::GameObject>(parts.particle1);
    _particle2 = engine::Ref<engine::GameObject>(parts.particle2);
}

void WaterCannonController::Start() {
    if (core::UIInputEventHandler* input = _uIInputEventHandler.get()) {
        _input += input->PointerDowned.Subscribe([this](engine::Vector3 at) { OnClicked(at); });
        _input += input->PointerDragged.Subscribe([this](engine::Vector3 at) { OnDragged(at); });
        _input += input->PointerUpped.Subscribe([this](engine::Vector3 at) { OnReleased(at); });
    }
    Initialize();
    waterJetAnimator =
        engine::Ref<engine::Animator>(_waterJet ? _waterJet->GetComponent<engine::Animator>() : nullptr);
}

void WaterCannonController::ShowSpray(bool shown) {
    if (engine::GameObject* effect = _particle1.get()) effect->SetActive(shown);
    if (engine::GameObject* effect = _particle2.get()) effect->SetActive(shown);
}

// Puts the cannon at rest and takes the pivots' present angles as both target and drag base, so
// the first press does not make the aim jump. It leaves firstTime alone, so the first-press hook
// is not raised again.
void WaterCannonController::Initialize() {
    if (engine::GameObject* jet = _waterJet.get()) jet->SetActive(false);
    ShowSpray(false);
    _notMoving = true;
    _inputDistanceX = 0;
    _inputDistanceY = 0;
    if (const engine::Transform* pivot = _YObject.get()) {
        _lastClickEulerY = pivot->LocalEulerAngles();
        _targetValueY = _lastClickEulerY.y;
        // The y of 0 is a placeholder that Update fills before each write; x and z keep the
        // pivot's own values.
        _targetYObjectAngleVector = {_lastClickEulerY.x, 0, _lastClickEulerY.z};
    }
    if (const engine::Transform* pivot = _XObject.get()) {
        _lastClickEulerX = pivot->LocalEulerAngles();
        _targetValueX = _lastClickEulerX.y;
        _targetXObjectAngleVector = {_lastClickEulerX.x, 0, _lastClickEulerX.z};
    }
}

void WaterCannonController::OnClicked(engine::Vector3 inputValue) {
    // The flag is set after the hook, so FirstTime() still reads false inside OnFirstPress.
    if (!firstTime) {
        OnFirstPress();
        firstTime = true;
    }
    _initialClickPosition = inputValue;
    _currentClickPosition = inputValue;
    engine::GameObject* jet = _waterJet.get();
    // A press during the previous jet's exit finds the jet still out: it never left what it was spraying,
    // so nothing under it would hear it arrive and start taking the spray again.
    const bool jetStillOut = jet && jet->ActiveSelf();
    if (jet) jet->SetActive(true);
    if (jetStillOut) RestartJetContacts();
    ShowSpray(true);
    _notMoving = false;
    // An exit still running would hide the jet when it ends, in the middle of this new press.
    _waterAnim.Stop();
    _waterAnim = core::PlayAnimationNamed(*this, kJetEnterState, waterJetAnimator.get(), nullptr);
}

// Switching the jet's colliders off and on sends an exit now and an enter at the next physics step to
// everything they touch, exactly as a jet shown afresh would.
void WaterCannonController::RestartJetContacts() {
    engine::GameObject* jet = _waterJet.get();
    if (!jet) return;
    for (engine::Collider* collider : jet->GetComponents<engine::Collider>()) {
        // A collider that was switched off on purpose stays off; without this test the lines below
        // would turn it on.
        if (!collider->IsEnabled()) continue;
        collider->SetEnabled(false);
        collider->SetEnabled(true);
    }
}

void WaterCannonController::OnDragged(engine::Vector3 inputValue) {
    core::VibrationManager::Vibrate(sdk::HapticTypes::LightImpact, false);
    _currentClickPosition = inputValue;
    // Measured from the press point, not from the previous event, so errors do not add up. With
    // the default factor, 60 pixels to the right are 10 units and turn the aim 4 degrees.
    _inputDistanceX = (inputValue.x - _initialClickPosition.x) / kDragUnitPixels;
    _inputDistanceY = (inputValue.y - _initialClickPosition.y) / kDragUnitPixels;
    // Needed before clamping: a stored 350 would otherwise be cut to the upper limit instead of
    // counting as -10.
    _lastClickEulerX.y = Signed(_lastClickEulerX.y);
    _lastClickEulerY.y = Signed(_lastClickEulerY.y);
    _targetValueX = engine::Mathf::Clamp(_lastClickEulerX.y + _inputDistanceX * _aim.distanceToAngleFactor,
                                         -_aim.clampValueX, _aim.clampValueX);
    // Dragging up lowers the vertical angle, which lifts the jet.
    _targetValueY = engine::Mathf::Clamp(_lastClickEulerY.y - _inputDistanceY * _aim.distanceToAngleFactor,
                                         _aim.clampValueYMin, _aim.clampValueYMax);
}

void WaterCannonController::OnReleased(engine::Vector3 inputValue) {
    OnJetReleased();
    _waterAnim.Stop();
    // The jet stays active until the exit has played, which is why a quick new press can find it
    // still out.
    _waterAnim = core::PlayAnimationNamed(*this, kJetExitState, waterJetAnimator.get(), [this] {
        if (engine::GameObject* jet = _waterJet.get()) jet->SetActive(false);
    });
    ShowSpray(false);
    _notMoving = true;
    // Takes the angle the pivots really hold; it may come back as 0 .. 360, which the next drag
    // makes signed.
    if (const engine::Transform* pivot = _YObject.get()) _lastClickEulerY = pivot->LocalEulerAngles();
    if (const engine::Transform* pivot = _XObject.get()) _lastClickEulerX = pivot->LocalEulerAngles();
    _currentClickPosition = inputValue;
    _inputDistanceX = 0;
    _inputDistanceY = 0;
}

// Between presses the pivots are not written at all, so the aim rests where the last press left
// it.
void WaterCannonController::Update() {
    if (_notMoving) return;
    if (engine::Transform* pivot = _YObject.get()) {
        _targetYObjectAngleVector.y = _targetValueY;
        pivot->SetLocalEulerAngles(_targetYObjectAngleVector);
    }
    if (engine::Transform* pivot = _XObject.get()) {
        _targetXObjectAngleVector.y = _targetValueX;
        pivot->SetLocalEulerAngles(_targetXObjectAngleVector);
    }
}

engine::Vector2 WaterCannonController::LastClickAngles() const {
    return {Signed(_lastClickEulerX.y), Signed(_lastClickEulerY.y)};
}

bool WaterCannonController::IsJetShown() const {
    const engine::GameObject* jet = _waterJet.get();
    return jet && jet->ActiveSelf();
}

// The horizontal angle turns about the cannon's up axis through the horizontal pivot; the vertical pivot
// sits on that axis, so the vertical angle is the drop from it to the point over the distance to it.
engine::Vector2 WaterCannonController::AnglesAlong(engine::Vector3 offset) {
    // For the offset (3, -5, 4) the horizontal distance is 5, giving about 36.9 degrees sideways
    // and 45 degrees down. A point below the pivot yields a positive angle, matching the pivot's
    // sense.
    const float horizontal = std::sqrt(offset.x * offset.x + offset.z * offset.z);
    return {std::atan2(offset.x, offset.z) * engine::Mathf::Rad2Deg,
            std::atan2(-offset.y, horizontal) * engine::Mathf::Rad2Deg};
}

engine::Vector2 WaterCannonController::AnglesTowards(engine::Vector3 worldPoint) const {
    const engine::Transform* yaw = _XObject.get();
    const engine::Transform* pitch = _YObject.get();
    // Without both pivots there is no frame to measure in, so the answer is a plain zero aim.
    if (!yaw || !pitch) return {0, 0};
    // The horizontal pivot's parent does not turn with the aim, so the result is an absolute angle
    // comparable with the targets, not a correction to the present aim.
    const engine::Transform* frame = yaw->Parent();
    const auto local = [frame](engine::Vector3 p) { return frame ? frame->InverseTransformPoint(p) : p; };
    return AnglesAlong(local(worldPoint) - local(pitch->Position()));
}

}  // namespace tidepool::minigames::water_cannon
