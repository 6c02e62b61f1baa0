#pragma once

#include "engine/animation/Animator.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/render/MeshRenderer.h"
#include "game/core/TweenWrapper.h"
#include "game/minigames/sun_bed_sorting/IInteractable.h"
#include "game/minigames/sun_bed_sorting/ObjectToSortType.h"

namespace tidepool::minigames::sun_bed_sorting {

class ObjectPlace;
class SunBedSortingController;

// One coloured item on the sun beds. It belongs to one place at a time: resting there, or reserving it while
// it is dragged. A dragged item takes every free place its trigger enters (its old place is freed then), so
// it drops into the last free place it passed, or back into its own. Once its group is done it is placed
// right for good and can no longer be picked up.
class ObjectToSort final : public engine::Behaviour, public IInteractable {
public:
    static constexpr float kModelLift = 0.2f;
    static constexpr float kDropSeconds = 0.3f;
    static constexpr const char* kPlacedTrigger = "Placed";
    static constexpr const char* kDoneTrigger = "Done";
    // The animator hash of "Placed", computed once.
    inline static const int Placed = engine::Animator::StringToHash(kPlacedTrigger);

    // The model is lifted while dragged; the animator plays its "Placed" and "Done"; the renderer takes the
    // item's colour.
    ObjectToSort(SunBedSortingController& controller, engine::MeshRenderer& renderer,
                 engine::Transform& model, engine::Animator& animator);

    // Level build: its colour and material, and the place it starts on (which it occupies).
    void Init(ObjectToSortType objectType, const engine::Material& objectMaterial, ObjectPlace& startPlace);

    bool AllowInteract() const override { return !isPlacedRight; }
    // Picked up: lifts the model and shows the ghost of the place it will drop into.
    void OnPointerDown() override;
    void OnDrag() override {}
    // Let go: glides onto its place and has the level checked.
    void OnPointerUp() override;
    // Its group is done.
    void SetPlacedRight();

    bool IsPlacedRight() const { return isPlacedRight; }
    ObjectToSortType Type() const { return objectToSortType; }
    bool IsOnDrag() const { return _onDrag; }
    // Still gliding onto its place after a drop.
    bool IsDropping() const { return _dropTween.HasActiveTween(); }
    ObjectPlace* TriggeredObjectPlace() const { return triggeredObjectPlace.get(); }
    engine::Transform* ModelTransform() const { return modelTransform.get(); }
    engine::Animator* ModelAnimator() const { return modelAnimator.get(); }
    engine::MeshRenderer* ObjectRenderer() const { return objectRenderer.get(); }

protected:
    void OnTriggerEnter(engine::Collider& other) override;

private:
    engine::Ref<SunBedSortingController> _controller;
    bool isPlacedRight = false;
    ObjectToSortType objectToSortType = ObjectToSortType::Empty;
    engine::Ref<engine::MeshRenderer> objectRenderer;
    engine::Ref<engine::Transform> modelTransform;
    engine::Ref<engine::Animator> modelAnimator;
    bool _onDrag = false;
    engine::Ref<ObjectPlace> triggeredObjectPlace;
    core::TweenWrapper _dropTween;
    engine::RoutineHandle _placedRoutine;
};

}  // namespace tidepool::minigames::sun_bed_sorting
