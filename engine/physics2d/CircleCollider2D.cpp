/*
 * Describes one circle at the shape-space origin; Collider2DShapes adds the offset and the scale
 * when it maps the centre and radius.
 */
#include "engine/physics2d/CircleCollider2D.h"

#include "engine/physics2d/Collider2DShapes.h"

namespace tidepool::engine {

void CircleCollider2D::SetRadius(float radius) {
    if (_radius == radius) return;
    _radius = radius;
    ShapesChanged();
}

void CircleCollider2D::BuildShapes(Collider2DShapes& shapes) {
    shapes.Circle(Vector2{0}, _radius);
}

}  // namespace tidepool::engine
