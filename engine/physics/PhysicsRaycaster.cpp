/*
 * Appends at most one result per pointer, the nearest accepted hit, and leaves entries already in
 * the list alone.
 */
#include "engine/physics/PhysicsRaycaster.h"

#include "engine/physics/Collider.h"

namespace tidepool::engine {

void PhysicsRaycaster::Raycast(const PointerEventData& pointer, std::vector<RaycastResult>& results) {
    if (!_screenPointToRay) return;
    RaycastHit hit;
    if (!_physics.Raycast(_screenPointToRay(pointer.position), hit, _maxDistance, _eventMask, _triggers)) return;
    RaycastResult result;
    // The collider's own object, not its body's, so handlers below the body can be found.
    result.gameObject = &hit.collider->gameObject();
    result.distance = hit.distance;
    result.worldPosition = hit.point;
    result.worldNormal = hit.normal;
    result.screenPosition = pointer.position;
    results.push_back(result);
}

}  // namespace tidepool::engine
