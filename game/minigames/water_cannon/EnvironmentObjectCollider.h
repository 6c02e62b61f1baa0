#pragma once

#include "engine/core/Behaviour.h"
#include "game/minigames/water_cannon/WaterCannonController.h"

namespace tidepool::engine {
class Collider;
class Collision;
}  // namespace tidepool::engine

namespace tidepool::minigames::water_cannon {

// A prop of a water-jet scene that the jet knocks away: it waits as a kinematic trigger, and the jet's touch
// turns it into a solid body pushed once along world z. Where it flies into a stopper it freezes; a prop
// that Sinks falls through into the sea. Trigger contacts and collisions are handled alike, by the other
// object's layer.
class EnvironmentObjectCollider final : public engine::Behaviour {
public:
    static constexpr int kStopperLayer = 27;
    static constexpr int kSeaLayer = 29;
    static constexpr float kPush = 1000.f;

    bool Sink = false;

    void OnTriggerEnter(engine::Collider& other) override;
    void OnCollisionEnter(const engine::Collision& collision) override;

private:
    void Touched(int otherLayer);
    void SetState(bool isTrigger, bool isKinematic);
};

}  // namespace tidepool::minigames::water_cannon
