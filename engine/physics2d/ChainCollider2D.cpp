/*
 * Passes the points on in the order given, since that order decides which side blocks.
 */
#include "engine/physics2d/ChainCollider2D.h"

#include "engine/physics2d/Collider2DShapes.h"

namespace tidepool::engine {

void ChainCollider2D::SetPoints(std::vector<Vector2> points) {
    // Unlike SetLoop, this compares nothing: setting the same points again still asks for a
    // rebuild.
    _points = std::move(points);
    ShapesChanged();
}

void ChainCollider2D::SetLoop(bool loop) {
    if (_loop == loop) return;
    _loop = loop;
    ShapesChanged();
}

void ChainCollider2D::BuildShapes(Collider2DShapes& shapes) {
    if (_loop)
        shapes.Loop(_points);
    else
        shapes.Chain(_points);
}

}  // namespace tidepool::engine
