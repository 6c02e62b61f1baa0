/*
 * Stores the polygon's paths and caches the convex pieces cut from them. The setters change the
 * paths, mark the cache stale and then call ShapesChanged; the costly split waits until
 * ConvexPieces is called, as BuildShapes does.
 */
#include "engine/physics2d/PolygonCollider2D.h"

#include <box2d/b2_settings.h>

#include "engine/physics2d/Collider2DShapes.h"
#include "engine/physics2d/ConvexDecomposition.h"

namespace tidepool::engine {

void PolygonCollider2D::SetPathCount(int count) {
    _paths.resize(static_cast<size_t>(std::max(count, 0)));
    // Mark the pieces stale before ShapesChanged, so that a rebuild started from there cannot pick
    // up the old ones.
    _piecesDirty = true;
    ShapesChanged();
}

void PolygonCollider2D::SetPath(int index, std::vector<Vector2> points) {
    if (index < 0) return;
    if (static_cast<size_t>(index) >= _paths.size()) _paths.resize(static_cast<size_t>(index) + 1);
    _paths[static_cast<size_t>(index)] = std::move(points);
    _piecesDirty = true;
    ShapesChanged();
}

void PolygonCollider2D::SetPoints(std::vector<Vector2> points) {
    _paths.assign(1, std::move(points));
    _piecesDirty = true;
    ShapesChanged();
}

const std::vector<std::vector<Vector2>>& PolygonCollider2D::ConvexPieces() const {
    if (_piecesDirty) {
        _pieces = DecomposeConvex(_paths, b2_maxPolygonVertices);
        _piecesDirty = false;
    }
    return _pieces;
}

void PolygonCollider2D::BuildShapes(Collider2DShapes& shapes) {
    for (const auto& piece : ConvexPieces()) shapes.Convex(piece);
}

}  // namespace tidepool::engine
