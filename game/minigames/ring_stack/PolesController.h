#pragma once

#include <array>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/render/MeshRenderer.h"
#include "game/core/PlayerInputBase.h"
#include "game/minigames/ring_stack/RingColors.h"

namespace tidepool::engine {
class Animator;
class Transform;
}  // namespace tidepool::engine

namespace tidepool::minigames::ring_stack {

class RingController;
class RingStackMiniGameManager;

// One pole and its stack of rings. A press on the pole's input area picks up its top ring, the drag
// carries it (180 px above the finger, so the ring stays visible) in the horizontal plane of the pole's
// control point, and the release lets it go.
//
// Only the finger that picked the ring up steers it, and only until it lets go: once released the ring
// glides to its chosen pole on its own, and neither a later drag on this pole nor a second finger can send
// it somewhere else (the ring is still this pole's top ring until it lands, so an unguarded drag would
// retarget it mid-flight and leave the input locked while it chased the finger).
class PolesController final : public core::PlayerInputBase {
public:
    static constexpr float kFingerOffsetPixels = 180.f;
    static constexpr const char* kSelectedTrigger = "Selected";
    static constexpr const char* kFinishJumpTrigger = "FinishJump";
    static constexpr const char* kFinishDanceTrigger = "FinishDance";

    // The pole as the level is built: its slot markers from the bottom (at least maxCapacity), its control
    // point, the point halfway up that the tutorial hand drags from and to, its animator and ghost ring, the
    // ghost materials by colour and the rings it starts with, bottom first.
    struct Parts {
        std::vector<engine::Transform*> transforms;
        engine::Transform* controlTransform = nullptr;
        engine::Transform* handPoint = nullptr;
        engine::Animator* polesAnimator = nullptr;
        engine::MeshRenderer* ghostRing = nullptr;
        std::array<engine::Material, kRingColorCount> ghostMaterials{};
        int maxCapacity = 0;
        std::vector<RingController*> ringsOnPole;
    };

    PolesController(RingStackMiniGameManager& manager, Parts parts);

    // Level start: the starting rings go onto the stack in order, the last one on top.
    void Initialize();
    // Recomputes count, fullness, top ring and where the next ring would land, then CheckIfCompleted.
    void UpdateValues();
    void AddTheRing(RingController& newRing);
    void RemoveTheRing();
    // Cleaned: every ring has the top ring's colour (an empty pole is clean).
    void CheckIfCompleted();
    // Shows or hides the ghost where the next ring would land, in that colour (None keeps the present one).
    // A full pole never shows one.
    void SetGhostRing(bool on, RingColors color);
    void PlayInteractionAnimation();
    // The victory show: the pole jumps if it holds rings and dances if empty; its rings hop.
    void PlayCompleteAnimation();

    int MaxCapacity() const { return maxCapacity; }
    int CurrentCapacity() const { return currentCapacity; }
    bool IsFull() const { return isFull; }
    bool IsEmpty() const { return _ringStack.empty(); }
    // The colour of the top ring; keeps its last value once the pole is empty.
    RingColors TopRingColor() const { return topRingColor; }
    // The ring on top now; none on an empty pole.
    RingController* TopRing() const;
    // The ring at height k, bottom first.
    RingController* RingAt(int k) const;
    engine::Transform* PossibleTransform() const { return possibleTransform.get(); }
    engine::Transform& ControlTransform() const { return *_controlTransform.get(); }
    engine::Transform* HandPoint() const { return _handPoint.get(); }
    bool IsSelected() const { return _selected; }
    bool IsCleaned() const { return _cleaned; }
    bool IsGhostShown() const;
    engine::MeshRenderer* GhostRing() const { return _ghostRing.get(); }
    engine::Animator* Animator() const { return _polesAnimator.get(); }

protected:
    void OnObjectSelected(engine::PointerEventData& pointerEventData) override;
    void OnObjectDragged(engine::PointerEventData& pointerEventData) override;
    void OnObjectReleased(engine::PointerEventData& pointerEventData) override;
    void InitOnActivate() override {}

private:
    bool IsCarryingPointer(const engine::PointerEventData& pointerEventData) const;

    engine::Ref<RingStackMiniGameManager> _manager;
    std::vector<engine::Ref<engine::Transform>> _transforms;
    engine::Ref<engine::Transform> _controlTransform;
    engine::Ref<engine::Transform> _handPoint;
    engine::Ref<engine::Animator> _polesAnimator;
    std::vector<engine::Ref<RingController>> _ringsOnPole;
    // Bottom first: the back is the top ring.
    std::vector<engine::Ref<RingController>> _ringStack;
    std::array<engine::Material, kRingColorCount> _ghostMaterials;
    engine::Ref<engine::MeshRenderer> _ghostRing;
    int maxCapacity = 0;
    int currentCapacity = 0;
    bool isFull = false;
    RingColors topRingColor = RingColors::None;
    engine::Ref<engine::Transform> possibleTransform;
    bool _selected = false;
    bool _cleaned = false;
    // The pointer that picked up the ring being carried.
    int _carryingPointerId = 0;
};

}  // namespace tidepool::minigames::ring_stack
