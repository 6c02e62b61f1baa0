#pragma once

#include <vector>

#include "engine/physics2d/Collider2D.h"

namespace tidepool::engine {

// A filled polygon made of one or more closed paths, in any winding, concave or not. The paths combine
// with the even-odd rule: a path inside another cuts a hole in it. Box2D only takes convex pieces of up to
// 8 corners, so the area is decomposed into such pieces (see ConvexDecomposition.h), once per change of
// the paths; the transform's scale is applied to the pieces. Starts with no path (no shape).
class PolygonCollider2D final : public Collider2D {
public:
    int PathCount() const { return static_cast<int>(_paths.size()); }
    void SetPathCount(int count);
    const std::vector<Vector2>& GetPath(int index) const { return _paths.at(static_cast<size_t>(index)); }
    // Grows the path count when index is past the end.
    void SetPath(int index, std::vector<Vector2> points);
    // One path only.
    void SetPoints(std::vector<Vector2> points);

    // The convex pieces the paths were split into, in shape space (before the offset): for debug drawing.
    const std::vector<std::vector<Vector2>>& ConvexPieces() const;

protected:
    void BuildShapes(Collider2DShapes& shapes) override;

private:
    std::vector<std::vector<Vector2>> _paths;
    mutable std::vector<std::vector<Vector2>> _pieces;
    mutable bool _piecesDirty = false;
};

}  // namespace tidepool::engine
