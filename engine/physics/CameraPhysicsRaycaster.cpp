/*
 * Owns a picker while enabled and, before forwarding each pointer query, gives it the camera's
 * current masks and range, so camera changes count at once.
 */
#include "engine/physics/CameraPhysicsRaycaster.h"

#include <cmath>

#include "engine/core/World.h"
#include "engine/input/EventSystem.h"
#include "engine/render/Camera.h"

namespace tidepool::engine {

void CameraPhysicsRaycaster::OnEnable() {
    // The camera is looked up at each call; Raycast has checked that it exists before the picker
    // can get here.
    _picker = std::make_unique<PhysicsRaycaster>(world().System<PhysicsWorld>(), [this](Vector2 screen) {
        return GetComponent<Camera>()->ScreenPointToRay(screen);
    }, 0);
    world().System<EventSystem>().AddRaycaster(*this);
}

void CameraPhysicsRaycaster::OnDisable() {
    if (auto* events = world().FindSystem<EventSystem>()) events->RemoveRaycaster(*this);
    _picker.reset();
}

int CameraPhysicsRaycaster::Priority() const {
    const Camera* camera = GetComponent<Camera>();
    // Rounded to the nearest whole number: a depth of 1.6 becomes 2.
    return camera ? static_cast<int>(std::lround(camera->Depth())) : 0;
}

void CameraPhysicsRaycaster::Raycast(const PointerEventData& pointer, std::vector<RaycastResult>& results) {
    const Camera* camera = GetComponent<Camera>();
    if (!_picker || !camera || !camera->IsActiveAndEnabled()) return;
    _picker->SetEventMask(_eventMask & camera->CullingMask());
    // Planes at 0.3 and 1000 give a range of 999.7.
    _picker->SetMaxDistance(camera->FarClipPlane() - camera->NearClipPlane());
    _picker->Raycast(pointer, results);
}

}  // namespace tidepool::engine
