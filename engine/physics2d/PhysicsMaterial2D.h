#pragma once

namespace tidepool::engine {

// Surface of a 2D collider. Two touching colliders mix as Box2D does: friction is the geometric mean, bounce
// the larger of the two.
struct PhysicsMaterial2D {
    float friction = 0.4f;
    float bounciness = 0.f;

    friend bool operator==(const PhysicsMaterial2D&, const PhysicsMaterial2D&) = default;
};

}  // namespace tidepool::engine
