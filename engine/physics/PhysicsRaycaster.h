#pragma once

#include <functional>

#include "engine/input/PointerEvents.h"
#include "engine/physics/PhysicsWorld.h"

namespace tidepool::engine {

// Picks 3D objects under a pointer for the event system: casts the ray a camera makes through the pointer's
// screen position and reports the nearest collider hit. The event system then looks for handlers on the hit
// object and upwards from it. Priority is the camera's depth, so a camera drawn later picks first.
class PhysicsRaycaster final : public PointerRaycaster {
public:
    // Screen pixels (origin bottom left) to a world ray, e.g. the camera's ScreenPointToRay.
    using RayFunction = std::function<Ray(Vector2 screenPosition)>;

    PhysicsRaycaster(PhysicsWorld& physics, RayFunction screenPointToRay, int depth,
                     uint32_t eventMask = PhysicsWorld::kDefaultRaycastLayers,
                     float maxDistance = PhysicsWorld::kInfinity,
                     QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal)
        : _physics(physics), _screenPointToRay(std::move(screenPointToRay)), _depth(depth), _eventMask(eventMask),
          _maxDistance(maxDistance), _triggers(triggers) {}

    int Priority() const override { return _depth; }
    void SetDepth(int depth) { _depth = depth; }
    // Layers that can be picked (a camera's culling mask belongs in here too).
    uint32_t EventMask() const { return _eventMask; }
    void SetEventMask(uint32_t mask) { _eventMask = mask; }
    void SetMaxDistance(float distance) { _maxDistance = distance; }

    void Raycast(const PointerEventData& pointer, std::vector<RaycastResult>& results) override;

private:
    PhysicsWorld& _physics;
    RayFunction _screenPointToRay;
    int _depth;
    uint32_t _eventMask;
    float _maxDistance;
    QueryTriggerInteraction _triggers;
};

}  // namespace tidepool::engine
