/*
 * Funnels every trigger or collision into one switch on the other object's layer, which sets the
 * prop's collider and body flags and, for the jet, adds a force.
 */
#include "game/minigames/water_cannon/EnvironmentObjectCollider.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"
#include "game/core/VibrationManager.h"

namespace tidepool::minigames::water_cannon {

void EnvironmentObjectCollider::OnTriggerEnter(engine::Collider& other) {
    Touched(other.gameObject().Layer());
}

void EnvironmentObjectCollider::OnCollisionEnter(const engine::Collision& collision) {
    Touched(collision.gameObject().Layer());
}

void EnvironmentObjectCollider::SetState(bool isTrigger, bool isKinematic) {
    if (engine::Collider* collider = GetComponent<engine::Collider>()) collider->SetIsTrigger(isTrigger);
    if (engine::Rigidbody* body = GetComponent<engine::Rigidbody>()) body->SetIsKinematic(isKinematic);
}

void EnvironmentObjectCollider::Touched(int otherLayer) {
    switch (otherLayer) {
        case WaterCannonController::kJetLayer:
            core::VibrationManager::Vibrate(sdk::HapticTypes::MediumImpact, false);
            SetState(false, false);
            // The body has to be non-kinematic before this, because forces do not move a kinematic
            // body.
            if (engine::Rigidbody* body = GetComponent<engine::Rigidbody>()) body->AddForce({0, 0, kPush});
            return;
        case kStopperLayer:
            SetState(true, true);
            return;
        // Trigger but not kinematic, so the prop keeps its motion while it no longer blocks or is
        // blocked. Without Sink the contact changes nothing and the prop stays as it was.
        case kSeaLayer:
            if (Sink) SetState(true, false);
            return;
        default:
            return;
    }
}

}  // namespace tidepool::minigames::water_cannon
