/*
 * Moves an item from press to drop while it holds a place. A press lifts the model, each free
 * place entered during the drag takes over the reservation, and the release glides the item to the
 * place held last and asks the controller for a level check. Item and place point at each other,
 * so both links have to change together.
 */
#include "game/minigames/sun_bed_sorting/ObjectToSort.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/tween/TweenSystem.h"
#include "game/core/VibrationManager.h"
#include "game/minigames/sun_bed_sorting/ObjectPlace.h"
#include "game/minigames/sun_bed_sorting/SunBedSortingController.h"

namespace tidepool::minigames::sun_bed_sorting {

ObjectToSort::ObjectToSort(SunBedSortingController& controller, engine::MeshRenderer& renderer,
                           engine::Transform& model, engine::Animator& animator)
    : _controller(&controller), objectRenderer(&renderer), modelTransform(&model), modelAnimator(&animator) {}

void ObjectToSort::Init(ObjectToSortType objectType, const engine::Material& objectMaterial,
                        ObjectPlace& startPlace) {
    // Both directions are set here: the place counts as occupied only through its own link back to
    // the item.
    triggeredObjectPlace = startPlace;
    objectToSortType = objectType;
    if (engine::MeshRenderer* renderer = objectRenderer.get()) renderer->SetMaterial(objectMaterial);
    startPlace.SetObjectToSort(this);
}

void ObjectToSort::OnPointerDown() {
    // Picked up again while still gliding from the last drop: the finger has it now.
    _dropTween.Cancel();
    core::VibrationManager::Vibrate(sdk::HapticTypes::Selection, false);
    if (engine::Transform* model = modelTransform.get())
        model->SetPosition(model->Position() + engine::Vector3{0, kModelLift, 0});
    // Its own place is where it drops until it takes another, so that ghost wears the drop-target look.
    if (ObjectPlace* place = triggeredObjectPlace.get()) {
        if (const SunBedSortingController* controller = _controller.get())
            place->SetGhostMaterial(controller->GetMaterials().ghostPlaceMat);
        place->ShowGhost(true);
    }
    _onDrag = true;
}

void ObjectToSort::OnTriggerEnter(engine::Collider& other) {
    if (!_onDrag) return;
    ObjectPlace* place = other.gameObject().GetComponent<ObjectPlace>();
    // An occupied place, or the one it reserves already, changes nothing.
    if (!place || place->objectToSort()) return;
    // Checked before anything changes, so that a missing controller leaves the old reservation
    // whole.
    const SunBedSortingController* controller = _controller.get();
    if (!controller) return;
    // Dragged from place 0 over free places 3 and 4, the item frees 0 on entering 3 and frees 3 on
    // entering 4, so it ends up holding 4 alone.
    if (ObjectPlace* old = triggeredObjectPlace.get()) {
        old->SetGhostMaterial(controller->GetMaterials().ghostMat);
        old->ShowGhost(true);
        old->SetObjectToSort(nullptr);
    }
    triggeredObjectPlace = place;
    place->SetObjectToSort(this);
    core::VibrationManager::Vibrate(sdk::HapticTypes::LightImpact, false);
    place->SetGhostMaterial(controller->GetMaterials().ghostPlaceMat);
}

void ObjectToSort::OnPointerUp() {
    core::VibrationManager::Vibrate(sdk::HapticTypes::MediumImpact, false);
    if (engine::Transform* model = modelTransform.get())
        model->SetPosition(model->Position() - engine::Vector3{0, kModelLift, 0});
    // Cleared before the glide starts, so that free places crossed on the way are not taken.
    _onDrag = false;

    ObjectPlace* place = triggeredObjectPlace.get();
    engine::Transform* pivot = place ? place->ObjectPlacePivot() : nullptr;
    if (!place || !pivot) return;
    _dropTween = core::TweenWrapper::GetWrapped(
        world().System<engine::TweenSystem>().Move(gameObject(), pivot->Position(), kDropSeconds),
        gameObject());
    _dropTween.Tween().SetEase(engine::Ease::OutQuart);
    // Has to be set before the check, which shows the ghost of every place without an item. The
    // check does not wait for the glide of 0.3 seconds.
    place->SetObjectToSort(this);

    SunBedSortingController* controller = _controller.get();
    if (controller) controller->ControlLevel();
    place->ShowGhost(false);

    _placedRoutine.Stop();
    _placedRoutine = StartRoutine([this]() -> engine::Routine {
        const auto checked = [this] {
            const SunBedSortingController* owner = _controller.get();
            // A controller that is gone counts as finished, or the wait would never end.
            return !owner || owner->ControlLevelFinished();
        };
        co_await engine::Until(checked);
        // An item whose group is done already got its Done trigger in SetPlacedRight, so it gets
        // no Placed on top.
        if (isPlacedRight) co_return;
        if (engine::Animator* animator = modelAnimator.get()) animator->SetTrigger(Placed);
    });
}

void ObjectToSort::SetPlacedRight() {
    isPlacedRight = true;
    if (engine::Animator* animator = modelAnimator.get()) animator->SetTrigger(kDoneTrigger);
}

}  // namespace tidepool::minigames::sun_bed_sorting
