#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/input/PointerEvents.h"
#include "engine/math/Types.h"
#include "game/minigames/sun_bed_sorting/PositionSetType.h"

namespace tidepool::engine {
class Camera;
}

namespace tidepool::minigames::sun_bed_sorting {

class IInteractable;

// The full-screen receiver of the mini-game's presses. A press casts a ray into the beach and picks up the
// item it hits first, if that item may be picked up; the drag moves it the way positionSetType says; the
// release lets it go.
//
// One finger at a time: while an item is held, other fingers' presses, drags and releases are ignored, so a
// second finger can neither take the item over nor leave the first one dragged for ever.
class InputContainer final : public engine::Behaviour,
                             public engine::IPointerDownHandler,
                             public engine::IDragHandler,
                             public engine::IPointerUpHandler {
public:
    InputContainer(engine::Camera& camera, PositionSetType followMode);

    void OnPointerDown(engine::PointerEventData& eventData) override;
    void OnDrag(engine::PointerEventData& eventData) override;
    void OnPointerUp(engine::PointerEventData& eventData) override;

    // From the world point under the screen point on the camera's near clip plane towards the one on its far
    // clip plane.
    engine::Ray GenerateTouchRay(engine::Vector2 screenPosition) const;

    PositionSetType GetPositionSetType() const { return positionSetType; }
    engine::GameObject* TouchObject() const { return _touchObj.get(); }

private:
    // A plane by its unit normal and its signed distance from the origin along it.
    struct Plane {
        engine::Vector3 normal{0, 0, -1};
        float distance = 0;
        // Where along the ray it meets the plane; false when parallel to it or behind its origin.
        bool Raycast(const engine::Ray& ray, float& enter) const;
    };

    IInteractable* Touched() const;
    void StaticYPositionSet(const engine::Ray& mRay, float rayDistance);
    void StaticZPositionSet(const engine::Ray& mRay, float rayDistance);
    void FreePositionSet(const engine::Ray& mRay, float rayDistance);

    engine::Ref<engine::Camera> cam;
    PositionSetType positionSetType = PositionSetType::StaticY;
    Plane _objPlane;
    engine::Vector3 _firstTouchPoint{0};
    engine::Ref<engine::GameObject> _touchObj;
    int _touchPointerId = 0;
};

}  // namespace tidepool::minigames::sun_bed_sorting
