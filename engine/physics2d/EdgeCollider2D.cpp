/*
 * Makes a two-sided edge between each pair of neighbouring points; fewer than two points leave the
 * collider without shapes.
 */
#include "engine/physics2d/EdgeCollider2D.h"

#include "engine/physics2d/Collider2DShapes.h"

namespace tidepool::engine {

void EdgeCollider2D::SetPoints(std::vector<Vector2> points) {
    _points = std::move(points);
    ShapesChanged();
}

void EdgeCollider2D::BuildShapes(Collider2DShapes& shapes) {
    for (size_t i = 1; i < _points.size(); ++i) shapes.Segment(_points[i - 1], _points[i]);
}

}  // namespace tidepool::engine
