/*
 * Describes a rectangle as four corners around the shape-space origin and asks for a rebuild when
 * the size really changes.
 */
#include "engine/physics2d/BoxCollider2D.h"

#include <array>

#include "engine/physics2d/Collider2DShapes.h"

namespace tidepool::engine {

void BoxCollider2D::SetSize(Vector2 size) {
    if (_size == size) return;
    _size = size;
    ShapesChanged();
}

void BoxCollider2D::BuildShapes(Collider2DShapes& shapes) {
    // Size (2, 1) gives corners at x ±1 and y ±0.5; a negative size gives the same four.
    const Vector2 h = _size * 0.5f;
    const std::array<Vector2, 4> corners{Vector2{-h.x, -h.y}, Vector2{h.x, -h.y}, Vector2{h.x, h.y},
                                         Vector2{-h.x, h.y}};
    shapes.Convex(corners);
}

}  // namespace tidepool::engine
