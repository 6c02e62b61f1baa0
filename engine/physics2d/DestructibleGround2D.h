#pragma once

#include <cstdint>
#include <map>
#include <span>
#include <utility>
#include <vector>

#include <polyclipping/clipper.hpp>

#include "engine/physics2d/Collider2D.h"
#include "engine/physics2d/PolygonTriangulator.h"

namespace tidepool::engine {

// One authored region of ground: an outline and, optionally, holes inside it, in the ground's own space.
struct GroundPolygon {
    std::vector<Vector2> outline;
    std::vector<std::vector<Vector2>> holes;
};

// Ground that the player can dig away: sand under a finger. It is a static collider (or part of a kinematic
// body) whose geometry is kept by Clipper at ClipperUnits::kPerUnit integer units per unit of the ground's
// own space (the object's local space, before the collider offset).
//
// Collision: one one-sided chain loop around every outline and every hole, solid inside the ground, so
// bodies come to rest on it and fall through what was erased. An erase rebuilds only the loops that changed
// (a hole carved inside the sand adds one loop; a cut through an outline replaces that outline's loop) and
// wakes whatever rested on them.
//
// Drawing: Triangles() is the remaining ground as triangles, made per square cell of a grid so that an
// erase re-triangulates only the cells it touched; Version() changes whenever the ground does.
class DestructibleGround2D final : public Collider2D {
public:
    // Replaces the ground with the union of the polygons (each its outline minus its holes, any winding).
    void SetGround(const std::vector<GroundPolygon>& polygons);
    // The ground as it is now: outlines counter-clockwise, holes clockwise (y up).
    std::vector<GroundPolygon> Polygons() const;

    // Erasers in world space; each returns the area it removed (the ground's own units squared). A circle
    // becomes the polygon around it whose chords stray at most MaxChordError from the circle, so a ball of
    // that radius fits through what it cut.
    float EraseCircle(Vector2 worldCenter, float worldRadius);
    // Everything within the radius of the segment: a finger's stroke between two frames.
    float EraseCapsule(Vector2 worldFrom, Vector2 worldTo, float worldRadius);
    float ErasePolygon(std::span<const Vector2> worldPoints);

    // Whether the world point is in the ground. (Physics queries for points see no inside here: the ground
    // is made of loops.)
    bool ContainsPoint(Vector2 worldPoint) const;
    float Area() const;
    float InitialArea() const;
    float ErasedArea() const { return InitialArea() - Area(); }

    // Counter-clockwise triangles, three vertices each, in the ground's own space.
    const std::vector<Vector2>& Triangles() const;
    unsigned Version() const { return _version; }

    float MaxChordError() const { return _maxChordError; }
    void SetMaxChordError(float worldUnits) { _maxChordError = worldUnits; }
    // Pieces (and holes) smaller than this are dropped after an erase, so crumbs do not pile up shapes.
    float MinPieceArea() const { return _minPieceArea; }
    void SetMinPieceArea(float area) { _minPieceArea = area; }
    // Side of the triangulation cells; 0 (the default) picks an eighth of the ground's larger side.
    float MeshCellSize() const;
    void SetMeshCellSize(float size);

protected:
    void BuildShapes(Collider2DShapes& shapes) override;
    void ShapesDestroyed() override;

private:
    struct Bounds {
        ClipperLib::cInt left = 0, bottom = 0, right = -1, top = -1;
        bool Overlaps(const Bounds& o) const {
            return left <= o.right && o.left <= right && bottom <= o.top && o.bottom <= top;
        }
        void Add(const Bounds& o);
        static Bounds Of(const ClipperLib::Path& path);
    };
    // A filled region: its outline, its holes, and the loop fixture of each (outline first).
    struct Piece {
        ClipperLib::Path outline;
        ClipperLib::Paths holes;
        Bounds bounds;
        double area = 0;  // Clipper units squared
        std::vector<uint64_t> ringHashes;
        std::vector<b2Fixture*> fixtures;
    };

    double Erase(const ClipperLib::Path& eraser);
    // Pieces from a Clipper result, crumbs left out; the bounds of any crumb dropped go into dropped.
    void CollectPieces(const ClipperLib::PolyTree& tree, std::vector<Piece>& out, Bounds& dropped) const;
    void ReplaceLoops(std::vector<Piece>& removed, std::vector<Piece>& added);
    b2Fixture* MakeLoop(Collider2DShapes& shapes, const ClipperLib::Path& ring);
    void RebuildCells(const Bounds& region);
    ClipperLib::IntPoint WorldToGround(Vector2 world) const;
    // Points of a circle in world space, already in ground units.
    void CirclePoints(Vector2 worldCenter, float worldRadius, ClipperLib::Path& out) const;
    ClipperLib::cInt CellSize() const;

    std::vector<Piece> _pieces;
    double _initialArea = 0;
    unsigned _version = 0;
    float _maxChordError = 0.01f;
    float _minPieceArea = 1e-4f;
    float _meshCellSize = 0;
    ClipperLib::cInt _autoCellSize = 1;
    std::map<std::pair<ClipperLib::cInt, ClipperLib::cInt>, std::vector<Vector2>> _cells;  // (y, x) order
    mutable std::vector<Vector2> _triangles;
    mutable bool _trianglesDirty = true;
    PolygonTriangulator _triangulator;
    std::vector<uint32_t> _indexScratch;
    ClipperLib::Path _vertexScratch;
    std::vector<Vector2> _loopScratch;
};

}  // namespace tidepool::engine
