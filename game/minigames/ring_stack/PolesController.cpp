/*
 * Keeps the stack of rings on one pole and lets a pointer lift, drag and release the top one. The
 * back of _ringStack is the top ring. Each change to the stack goes through UpdateValues, which
 * works out the count, the fullness, the top colour, the next open slot and whether the colours
 * match. A press raises the ring and remembers the pointer; drags and the release are then obeyed
 * from that pointer alone.
 */
#include "game/minigames/ring_stack/PolesController.h"

#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "game/core/InputPositionUtil.h"
#include "game/minigames/ring_stack/RingController.h"
#include "game/minigames/ring_stack/RingStackMiniGameManager.h"

namespace tidepool::minigames::ring_stack {

PolesController::PolesController(RingStackMiniGameManager& manager, Parts parts)
    : _manager(&manager),
      _controlTransform(parts.controlTransform),
      _handPoint(parts.handPoint),
      _polesAnimator(parts.polesAnimator),
      _ghostMaterials(std::move(parts.ghostMaterials)),
      _ghostRing(parts.ghostRing),
      maxCapacity(parts.maxCapacity) {
    for (engine::Transform* slot : parts.transforms) _transforms.emplace_back(slot);
    for (RingController* ring : parts.ringsOnPole) _ringsOnPole.emplace_back(ring);
}

void PolesController::Initialize() {
    // _ringsOnPole keeps the starting arrangement and is only copied, so calling Initialize again
    // puts that arrangement back.
    _ringStack = _ringsOnPole;
    _selected = false;
    _cleaned = false;
    UpdateValues();
}

// With a capacity of 4 and three rings, currentCapacity is 3 and possibleTransform is slot 3, the
// fourth. A full pole keeps its previous possibleTransform and an empty one its previous
// topRingColor, so check isFull or the count before relying on either.
void PolesController::UpdateValues() {
    currentCapacity = static_cast<int>(_ringStack.size());
    isFull = currentCapacity == maxCapacity;
    if (RingController* top = TopRing()) topRingColor = top->RingColor();
    if (!isFull && currentCapacity < static_cast<int>(_transforms.size()))
        possibleTransform = _transforms[static_cast<size_t>(currentCapacity)];
    // Comes last because it compares the rings with the topRingColor set above.
    CheckIfCompleted();
}

// Does not check for room; that is up to the caller.
void PolesController::AddTheRing(RingController& newRing) {
    _ringStack.emplace_back(newRing);
    UpdateValues();
}

void PolesController::RemoveTheRing() {
    if (_ringStack.empty()) return;
    _ringStack.pop_back();
    UpdateValues();
}

// Asks only whether the colours match, not whether the pole is full: two rings of one colour pass,
// and so does an empty pole.
void PolesController::CheckIfCompleted() {
    _cleaned = true;
    for (const engine::Ref<RingController>& ring : _ringStack)
        if (ring && ring->RingColor() != topRingColor) {
            _cleaned = false;
            return;
        }
}

RingController* PolesController::TopRing() const {
    return _ringStack.empty() ? nullptr : _ringStack.back().get();
}

// Counts from the bottom: with three rings, 0 is the lowest and 2 the top. An index outside the
// stack gives null.
RingController* PolesController::RingAt(int k) const {
    return k >= 0 && k < static_cast<int>(_ringStack.size()) ? _ringStack[static_cast<size_t>(k)].get()
                                                             : nullptr;
}

void PolesController::SetGhostRing(bool on, RingColors color) {
    engine::MeshRenderer* ghost = _ghostRing.get();
    if (isFull || !ghost) return;
    if (engine::Transform* slot = possibleTransform.get()) ghost->transform().SetPosition(slot->Position());
    // The colour's numeric value is the index, so the materials must be listed in the order of the
    // RingColors values. None keeps the material already set.
    if (color != RingColors::None) ghost->SetMaterial(_ghostMaterials[static_cast<size_t>(color)]);
    ghost->SetEnabled(on);
}

bool PolesController::IsGhostShown() const {
    const engine::MeshRenderer* ghost = _ghostRing.get();
    return ghost && ghost->IsEnabledSelf();
}

void PolesController::PlayInteractionAnimation() {
    if (engine::Animator* animator = _polesAnimator.get()) animator->SetTrigger(kSelectedTrigger);
}

void PolesController::PlayCompleteAnimation() {
    // An empty pole dances; one with rings jumps, and its rings make their own closing movement
    // along with it.
    if (engine::Animator* animator = _polesAnimator.get())
        animator->SetTrigger(_ringStack.empty() ? kFinishDanceTrigger : kFinishJumpTrigger);
    for (const engine::Ref<RingController>& ring : _ringStack)
        if (ring) ring->LevelCompletedMovement();
}

bool PolesController::IsCarryingPointer(const engine::PointerEventData& pointerEventData) const {
    // A second finger has another id and so can neither drag nor drop the ring. The check for an
    // empty stack matters because the drag and release handlers use TopRing() without testing it.
    return _selected && pointerEventData.pointerId == _carryingPointerId && !_ringStack.empty();
}

void PolesController::OnObjectSelected(engine::PointerEventData& pointerEventData) {
    RingStackMiniGameManager* manager = _manager.get();
    if (!manager) return;
    // Comes before the checks below, so a press ends the tutorial even if no ring can be lifted.
    manager->FinishTutorial();
    RingController* top = TopRing();
    if (!top || !manager->MoveEnabled()) return;
    _selected = true;
    _carryingPointerId = pointerEventData.pointerId;
    top->Raise(*_controlTransform, *this);
}

void PolesController::OnObjectDragged(engine::PointerEventData& pointerEventData) {
    if (!IsCarryingPointer(pointerEventData)) return;
    RingStackMiniGameManager* manager = _manager.get();
    const engine::Camera* camera = manager ? manager->MiniGameCamera() : nullptr;
    if (!camera) return;
    const engine::Vector2 screen = pointerEventData.position + engine::Vector2{0, kFingerOffsetPixels};
    // The height passed is that of _controlTransform, the same transform that Raise was given, so
    // the drag is worked out at that level.
    TopRing()->Move(
        core::InputPositionUtil::ScreenToWorldPosition(screen, *camera, _controlTransform->Position().y));
}

void PolesController::OnObjectReleased(engine::PointerEventData& pointerEventData) {
    if (!IsCarryingPointer(pointerEventData)) return;
    // Cleared before Release, so the pole no longer counts as carrying while the ring reacts.
    _selected = false;
    TopRing()->Release();
}

}  // namespace tidepool::minigames::ring_stack
