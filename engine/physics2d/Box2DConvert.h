/*
 * Copies x and y between the engine's Vector2 and Box2D's b2Vec2, without scaling.
 */
#pragma once

#include <box2d/b2_math.h>

#include "engine/math/Types.h"

namespace tidepool::engine {

inline b2Vec2 ToB2(Vector2 v) {
    return b2Vec2(v.x, v.y);
}
inline Vector2 FromB2(const b2Vec2& v) {
    return Vector2{v.x, v.y};
}

}  // namespace tidepool::engine
