#pragma once

namespace tidepool::engine {

// Surface response of a collider. Two touching colliders use the average of their values, the engine's default
// combine mode. The defaults are the engine's default material.
struct PhysicMaterial {
    float friction = 0.6f;
    float bounciness = 0.f;  // 0 keeps nothing of the approach speed, 1 bounces back at full speed
};

}  // namespace tidepool::engine
