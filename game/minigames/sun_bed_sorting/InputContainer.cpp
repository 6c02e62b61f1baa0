/*
 * Lets one finger pick up, drag and release one item. A press finds the item with a physics ray
 * and stores the item, the pointer's id, a plane through the item facing the camera, and the
 * offset from the finger to the item. Each drag meets that stored plane with a new ray and moves
 * the item by the chosen mode, and the release clears the item. The stored item is also the lock:
 * while it is set, new presses are turned away.
 */
#include "game/minigames/sun_bed_sorting/InputContainer.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/math/Mathf.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Camera.h"
#include "game/minigames/sun_bed_sorting/IInteractable.h"

namespace tidepool::minigames::sun_bed_sorting {
namespace {

// Below this a ray runs along the plane it should meet, and the item stays where it is.
constexpr float kParallel = 1e-5f;

}  // namespace

// A point p lies on the plane when dot(p, normal) + distance is 0; putting the ray into this and
// solving for its length gives enter. With normal (0, 0, -1) and distance 5 the plane is z = 5,
// and a ray from the origin along +z gives -(0 + 5) / -1 = 5. A plane behind the origin returns
// false but leaves the negative length in enter.
bool InputContainer::Plane::Raycast(const engine::Ray& ray, float& enter) const {
    const float along = glm::dot(ray.direction, normal);
    if (std::abs(along) < kParallel) {
        enter = 0;
        return false;
    }
    enter = -(glm::dot(ray.origin, normal) + distance) / along;
    return enter > 0;
}

InputContainer::InputContainer(engine::Camera& camera, PositionSetType followMode)
    : cam(&camera), positionSetType(followMode) {}

// Without a camera the result is a default ray. Otherwise the direction has length 1, so distances
// along the ray are world units.
engine::Ray InputContainer::GenerateTouchRay(engine::Vector2 screenPosition) const {
    const engine::Camera* camera = cam.get();
    if (!camera) return {};
    const engine::Vector3 nearPoint =
        camera->ScreenToWorldPoint({screenPosition.x, screenPosition.y, camera->NearClipPlane()});
    const engine::Vector3 farPoint =
        camera->ScreenToWorldPoint({screenPosition.x, screenPosition.y, camera->FarClipPlane()});
    return {nearPoint, engine::Vec3::Normalized(farPoint - nearPoint)};
}

IInteractable* InputContainer::Touched() const {
    const engine::GameObject* touched = _touchObj.get();
    return touched ? touched->GetComponent<IInteractable>() : nullptr;
}

void InputContainer::OnPointerDown(engine::PointerEventData& eventData) {
    const engine::Camera* camera = cam.get();
    if (!camera || _touchObj) return;
    engine::RaycastHit hit;
    // The ray has no length limit and tests all layers, so a collider in front of an item takes
    // the hit and the item behind it is not picked up.
    if (!world().System<engine::PhysicsWorld>().Raycast(GenerateTouchRay(eventData.position), hit,
                                                        engine::PhysicsWorld::kInfinity,
                                                        engine::PhysicsWorld::kAllLayers))
        return;
    // The interactable is looked up on the collider's own object, so an item's collider must sit
    // on the same object as its component.
    engine::GameObject& hitObject = hit.collider->gameObject();
    IInteractable* interactable = hitObject.GetComponent<IInteractable>();
    if (!interactable || !interactable->AllowInteract()) return;

    // Nothing is stored until all checks have passed, so a refused press leaves the container free
    // for the next one.
    _touchObj = hitObject;
    _touchPointerId = eventData.pointerId;
    const engine::Vector3 position = hitObject.transform().Position();
    // The normal points back at the camera, and the distance is chosen so that the plane passes
    // through the item. It is not recomputed during the drag.
    _objPlane.normal = -(camera->transform().Rotation() * engine::Vec3::forward);
    _objPlane.distance = -glm::dot(_objPlane.normal, position);
    const engine::Ray ray = camera->ScreenPointToRay(eventData.position);
    float enter = 0;
    _objPlane.Raycast(ray, enter);
    // The offset keeps the item from jumping under the finger in Free mode: an item at (1, 0, 5)
    // touched at (0.8, 0, 5) gives (0.2, 0, 0), which FreePositionSet adds back. The other two
    // modes do not use it.
    _firstTouchPoint = position - ray.GetPoint(enter);
    interactable->OnPointerDown();
}

void InputContainer::OnDrag(engine::PointerEventData& eventData) {
    const engine::Camera* camera = cam.get();
    IInteractable* interactable = Touched();
    if (!camera || !interactable || eventData.pointerId != _touchPointerId) return;
    const engine::Ray ray = camera->ScreenPointToRay(eventData.position);
    float enter = 0;
    // A miss skips the move and the item's OnDrag in all modes, even those that ignore enter.
    if (!_objPlane.Raycast(ray, enter)) return;
    switch (positionSetType) {
        case PositionSetType::Free:
            FreePositionSet(ray, enter);
            break;
        case PositionSetType::StaticY:
            StaticYPositionSet(ray, enter);
            break;
        case PositionSetType::StaticZ:
            StaticZPositionSet(ray, enter);
            break;
    }
    // Called after the move, so the item sees its new position.
    interactable->OnDrag();
}

void InputContainer::OnPointerUp(engine::PointerEventData& eventData) {
    IInteractable* interactable = Touched();
    // Tests the held object, not the interactable, so the hold is released even when the component
    // can no longer be found.
    if (!_touchObj || eventData.pointerId != _touchPointerId) return;
    // The item is told before the hold is cleared, so TouchObject still returns it during its
    // OnPointerUp.
    if (interactable) interactable->OnPointerUp();
    _touchObj = nullptr;
}

void InputContainer::FreePositionSet(const engine::Ray& mRay, float rayDistance) {
    _touchObj->transform().SetPosition(mRay.GetPoint(rayDistance) + _firstTouchPoint);
}

// The sine of the angle between a unit direction and its horizontal projection is the size of its y.
void InputContainer::StaticYPositionSet(const engine::Ray& mRay, float) {
    engine::Transform& moved = _touchObj->transform();
    const engine::Vector3 direction = engine::Vec3::Normalized(mRay.direction);
    if (std::abs(direction.y) < kParallel) return;
    // Goes along the ray until it has dropped to the item's present height. From y 10 to an item
    // at y 2 with direction (0, -0.8, 0.6), the length is 8 / 0.8 = 10, which ends at y 2. This
    // needs a ray that points down from above the item.
    moved.SetPosition(mRay.origin +
                      direction * ((mRay.origin.y - moved.Position().y) / std::abs(direction.y)));
}

// Likewise with the angle to the x-y plane and the size of z; the sign carries the ray forward.
void InputContainer::StaticZPositionSet(const engine::Ray& mRay, float) {
    engine::Transform& moved = _touchObj->transform();
    const engine::Vector3 direction = engine::Vec3::Normalized(mRay.direction);
    if (std::abs(direction.z) < kParallel) return;
    // For an origin at z -10, an item at z 2 and a direction z of 0.6, the length is -12 / -0.6 =
    // 20, which ends at z 2. This needs a ray that runs towards +z from in front of the item.
    moved.SetPosition(mRay.origin +
                      direction * ((mRay.origin.z - moved.Position().z) / -std::abs(direction.z)));
}

}  // namespace tidepool::minigames::sun_bed_sorting
