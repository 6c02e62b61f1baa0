#pragma once

#include "engine/math/Types.h"

namespace tidepool::engine {

class Collider2D;
class Rigidbody2D;

// One hit of a 2D ray cast; reads as false when nothing was hit. The pointers are valid for this frame only.
struct RaycastHit2D {
    Vector2 point{0};
    Vector2 normal{0};
    float distance = 0;
    float fraction = 0;  // distance divided by the distance the ray was cast
    Collider2D* collider = nullptr;
    Rigidbody2D* rigidbody = nullptr;  // the body the collider is attached to, if any

    explicit operator bool() const { return collider != nullptr; }
};

}  // namespace tidepool::engine
