#pragma once

#include <cstdint>
#include <memory>

#include "engine/core/Behaviour.h"
#include "engine/input/PointerEvents.h"
#include "engine/physics/PhysicsRaycaster.h"
#include "engine/physics/PhysicsWorld.h"

namespace tidepool::engine {

class Camera;

// Put next to a Camera: pointer events that miss every UI target go through this camera's ray to the nearest
// collider, and from there to the nearest pointer handler on its object or above it, as the mainstream
// engine's physics raycaster does. Only layers the camera sees (and the event mask allows) can be picked.
class CameraPhysicsRaycaster final : public Behaviour, public PointerRaycaster {
public:
    uint32_t EventMask() const { return _eventMask; }
    void SetEventMask(uint32_t mask) { _eventMask = mask; }

    int Priority() const override;
    void Raycast(const PointerEventData& pointer, std::vector<RaycastResult>& results) override;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    uint32_t _eventMask = PhysicsWorld::kDefaultRaycastLayers;
    std::unique_ptr<PhysicsRaycaster> _picker;  // made while enabled
};

}  // namespace tidepool::engine
