/*
 * Keeps diggable ground as a list of pieces: integer rings with their net area, bounds, ring
 * hashes and loop fixtures. Authoring and erasing both run Clipper and turn its result into pieces
 * through CollectPieces, then re-triangulate the touched grid cells and raise the version. Setting
 * the ground asks for a full collision rebuild, while an erase hands the old and new pieces to
 * ReplaceLoops, which swaps only loops that differ. World-space input is converted to ground units
 * before it reaches Clipper. The triangle list is joined from the cells lazily, on the first
 * request after a change.
 */
#include "engine/physics2d/DestructibleGround2D.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/physics2d/Affine2D.h"
#include "engine/physics2d/ClipperUnits.h"
#include "engine/physics2d/Collider2DShapes.h"
#include "engine/physics2d/ConvexHull.h"

namespace tidepool::engine {

using ClipperLib::cInt;
using ClipperLib::IntPoint;
using ClipperLib::Path;
using ClipperLib::Paths;

namespace {

// Ground units squared times this gives Clipper units squared; areas inside pieces stay in the
// latter until they are returned.
constexpr double kUnitArea = ClipperUnits::kPerUnit * ClipperUnits::kPerUnit;
// The lower limit matters for tiny erasers: with a radius equal to the chord error the formula in
// CirclePoints asks for only 3 sides, and 8 are used.
constexpr int kMinCircleSegments = 8;
constexpr int kMaxCircleSegments = 128;

// Starts a ring at its lowest vertex, so that the same ring coming out of Clipper twice reads the same.
void Canonicalize(Path& ring) {
    // Ties in Y are broken by X, so the starting vertex does not depend on where Clipper began the
    // ring.
    const auto lowest = std::min_element(ring.begin(), ring.end(), [](const IntPoint& a, const IntPoint& b) {
        return a.Y < b.Y || (a.Y == b.Y && a.X < b.X);
    });
    // Rotation keeps the cyclic order and so the winding; orientation has to be settled before
    // this, because a reversed ring would still read as a different one.
    std::rotate(ring.begin(), lowest, ring.end());
}

// The result depends on point order, so rings must be canonicalized first. Equal hashes only
// nominate a match; ReplaceLoops still compares the points.
uint64_t Hash(const Path& ring) {
    uint64_t h = 1469598103934665603ull;
    const auto mix = [&h](cInt v) {
        h ^= static_cast<uint64_t>(v);
        h *= 1099511628211ull;
    };
    for (const IntPoint& p : ring) {
        mix(p.X);
        mix(p.Y);
    }
    return h;
}

// Rounds towards minus infinity for positive b, so cells left of or below the origin get their own
// index. With b = 8, 7 gives 0, -1 gives -1, -8 gives -1 and -9 gives -2; plain division would put
// both 7 and -1 in cell 0.
cInt FloorDiv(cInt a, cInt b) {
    return a >= 0 ? a / b : -((-a + b - 1) / b);
}

void ToVectors(const Path& ring, std::vector<Vector2>& out) {
    out.clear();
    out.reserve(ring.size());
    for (const IntPoint& p : ring) out.push_back(ClipperUnits::FromClipper(p));
}

}  // namespace

void DestructibleGround2D::Bounds::Add(const Bounds& o) {
    // A box with right < left is empty, which is how a default Bounds starts, and adding an empty
    // box changes nothing.
    if (o.right < o.left) return;
    // An empty box must be replaced, not widened: its left of 0 would otherwise pull the origin
    // in, turning 5..9 into 0..9.
    if (right < left) {
        *this = o;
        return;
    }
    left = std::min(left, o.left);
    bottom = std::min(bottom, o.bottom);
    right = std::max(right, o.right);
    top = std::max(top, o.top);
}

// A single point gives a box of zero width, which is not empty because left equals right; an empty
// path gives an empty box.
DestructibleGround2D::Bounds DestructibleGround2D::Bounds::Of(const Path& path) {
    Bounds b;
    for (const IntPoint& p : path) b.Add(Bounds{p.X, p.Y, p.X, p.Y});
    return b;
}

// ---------------------------------------------------------------------------------------------------------
// Authoring

void DestructibleGround2D::SetGround(const std::vector<GroundPolygon>& polygons) {
    // Outlines counter-clockwise and holes clockwise under the non-zero rule give exactly the union of
    // "outline minus holes": a hole cancels its own outline, and another outline over it fills it again.
    ClipperLib::Clipper clipper;
    for (const GroundPolygon& polygon : polygons) {
        Path outline;
        for (Vector2 v : polygon.outline) outline.push_back(ClipperUnits::ToClipper(v));
        if (!ClipperLib::Orientation(outline)) ClipperLib::ReversePath(outline);
        clipper.AddPath(outline, ClipperLib::ptSubject, true);
        for (const auto& holePoints : polygon.holes) {
            Path hole;
            for (Vector2 v : holePoints) hole.push_back(ClipperUnits::ToClipper(v));
            if (ClipperLib::Orientation(hole)) ClipperLib::ReversePath(hole);
            clipper.AddPath(hole, ClipperLib::ptSubject, true);
        }
    }
    // Asks Clipper to split rings that touch themselves at a vertex, since every ring becomes one
    // collision loop.
    clipper.StrictlySimple(true);
    ClipperLib::PolyTree tree;
    clipper.Execute(ClipperLib::ctUnion, tree, ClipperLib::pftNonZero, ClipperLib::pftNonZero);

    _pieces.clear();
    // Not read afterwards: the whole ground is re-triangulated below, so the places of dropped
    // crumbs need no separate update.
    Bounds dropped;
    CollectPieces(tree, _pieces, dropped);
    // Summed after crumbs are dropped, so ErasedArea starts at zero.
    _initialArea = 0;
    Bounds all;
    for (const Piece& piece : _pieces) {
        _initialArea += piece.area;
        all.Add(piece.bounds);
    }
    const cInt side = std::max(all.right - all.left, all.top - all.bottom);
    // Taken from the authored size and not changed by erasing, so keys already in _cells stay
    // valid. Ground 16 units wide and 4 high gets cells of 2 units. The minimum of 1 keeps
    // FloorDiv from dividing by zero when the ground is empty.
    _autoCellSize = std::max<cInt>(1, side / 8);
    // RebuildCells visits only cells inside the given region, so old cells outside the new ground
    // would otherwise stay and be drawn.
    _cells.clear();
    RebuildCells(all);
    ++_version;
    ShapesChanged();
}

std::vector<GroundPolygon> DestructibleGround2D::Polygons() const {
    std::vector<GroundPolygon> out;
    out.reserve(_pieces.size());
    for (const Piece& piece : _pieces) {
        GroundPolygon& polygon = out.emplace_back();
        ToVectors(piece.outline, polygon.outline);
        for (const Path& hole : piece.holes) ToVectors(hole, polygon.holes.emplace_back());
    }
    return out;
}

void DestructibleGround2D::CollectPieces(const ClipperLib::PolyTree& tree, std::vector<Piece>& out,
                                         Bounds& dropped) const {
    // The threshold is converted once to Clipper units squared; the default 1e-4 corresponds to a
    // square of 0.01 by 0.01 units.
    const double minArea = static_cast<double>(_minPieceArea) * kUnitArea;
    ClipperUnits::ForEachPolygonWithHoles(tree, [&](const Path& outline, const Paths& holes) {
        Piece piece;
        piece.outline = outline;
        // Area is signed, so the outline is turned counter-clockwise first; otherwise a valid
        // piece could look smaller than the threshold.
        if (!ClipperLib::Orientation(piece.outline)) ClipperLib::ReversePath(piece.outline);
        piece.area = ClipperLib::Area(piece.outline);
        if (piece.outline.size() < 3 || piece.area < minArea) {
            // The cells under a dropped crumb may still hold its triangles and can lie outside the
            // eraser, so Erase adds this box to the region it rebuilds.
            dropped.Add(Bounds::Of(outline));
            return;
        }
        for (const Path& hole : holes) {
            // A crumb of a hole is filled in rather than kept as a loop of its own.
            if (hole.size() < 3 || std::abs(ClipperLib::Area(hole)) < minArea) {
                // The filled hole's area is not subtracted, so piece.area agrees with the rings
                // that are kept.
                dropped.Add(Bounds::Of(hole));
                continue;
            }
            Path& kept = piece.holes.emplace_back(hole);
            if (ClipperLib::Orientation(kept)) ClipperLib::ReversePath(kept);
            // A clockwise ring has negative area, so adding it subtracts the hole: an outline of
            // 100 with a hole of -4 leaves 96.
            piece.area += ClipperLib::Area(kept);
        }
        piece.bounds = Bounds::Of(piece.outline);
        Canonicalize(piece.outline);
        // Index 0 belongs to the outline and index h + 1 to hole h, in ringHashes and fixtures
        // alike.
        piece.ringHashes.push_back(Hash(piece.outline));
        for (Path& hole : piece.holes) {
            Canonicalize(hole);
            piece.ringHashes.push_back(Hash(hole));
        }
        // Null means that the loop has not been made yet; BuildShapes or ReplaceLoops fills it in.
        piece.fixtures.assign(piece.ringHashes.size(), nullptr);
        out.push_back(std::move(piece));
    });
}

// ---------------------------------------------------------------------------------------------------------
// Erasing

ClipperLib::IntPoint DestructibleGround2D::WorldToGround(Vector2 world) const {
    // The offset is subtracted after the inverse transform because rings are stored before the
    // collider offset is applied.
    const Affine2D toLocal = Affine2D::FromMatrix(transform().LocalToWorldMatrix()).Inverse();
    return ClipperUnits::ToClipper(toLocal.Apply(world) - Offset());
}

// Appends to out without clearing it, which lets EraseCapsule gather both ends in one path.
void DestructibleGround2D::CirclePoints(Vector2 worldCenter, float worldRadius, Path& out) const {
    // The polygon lies around the circle: its corners stick out by at most the chord error.
    const float error = std::max(_maxChordError, 1e-6f);
    // A polygon of n sides around radius r has its corners at r / cos(pi / n), and keeping them
    // within r + error gives this n. Radius 1 with error 0.01 gives 22.3, rounded up to 23 sides
    // with corners at about 1.0094. The error is measured in world units, before the ground's
    // scale applies.
    int segments = static_cast<int>(std::ceil(Mathf::PI / std::acos(worldRadius / (worldRadius + error))));
    segments = std::clamp(segments, kMinCircleSegments, kMaxCircleSegments);
    const float cornerRadius = worldRadius / std::cos(Mathf::PI / static_cast<float>(segments));
    for (int k = 0; k < segments; ++k) {
        const float angle = 2.f * Mathf::PI * static_cast<float>(k) / static_cast<float>(segments);
        out.push_back(WorldToGround(worldCenter + cornerRadius * Vector2{std::cos(angle), std::sin(angle)}));
    }
}

float DestructibleGround2D::EraseCircle(Vector2 worldCenter, float worldRadius) {
    // Written as a negation so that NaN is turned away together with zero and negative radii.
    if (!(worldRadius > 0)) return 0;
    Path circle;
    CirclePoints(worldCenter, worldRadius, circle);
    return static_cast<float>(ClipperUnits::AreaFromClipper(Erase(circle)));
}

float DestructibleGround2D::EraseCapsule(Vector2 worldFrom, Vector2 worldTo, float worldRadius) {
    if (!(worldRadius > 0)) return 0;
    Path ends;
    CirclePoints(worldFrom, worldRadius, ends);
    CirclePoints(worldTo, worldRadius, ends);
    Path capsule;
    // The hull of the two end polygons is the whole stroke; when both ends coincide the duplicate
    // points fall out and a single circle polygon remains.
    ConvexHull(
        ends, capsule, [](const IntPoint& p) { return p.X; }, [](const IntPoint& p) { return p.Y; });
    return static_cast<float>(ClipperUnits::AreaFromClipper(Erase(capsule)));
}

// Either winding works, also under a mirrored transform, because the difference uses the non-zero
// rule.
float DestructibleGround2D::ErasePolygon(std::span<const Vector2> worldPoints) {
    Path polygon;
    polygon.reserve(worldPoints.size());
    for (Vector2 p : worldPoints) polygon.push_back(WorldToGround(p));
    return static_cast<float>(ClipperUnits::AreaFromClipper(Erase(polygon)));
}

double DestructibleGround2D::Erase(const Path& eraser) {
    if (eraser.size() < 3) return 0;
    const Bounds reach = Bounds::Of(eraser);
    // Only the pieces the eraser can reach go through Clipper; the others keep their loops and cells.
    ClipperLib::Clipper clipper;
    std::vector<size_t> affected;
    double before = 0;
    for (size_t i = 0; i < _pieces.size(); ++i) {
        const Piece& piece = _pieces[i];
        if (!piece.bounds.Overlaps(reach)) continue;
        // Indices are gathered in ascending order, which the compaction loop below relies on.
        affected.push_back(i);
        clipper.AddPath(piece.outline, ClipperLib::ptSubject, true);
        clipper.AddPaths(piece.holes, ClipperLib::ptSubject, true);
        before += piece.area;
    }
    if (affected.empty()) return 0;
    clipper.AddPath(eraser, ClipperLib::ptClip, true);
    clipper.StrictlySimple(true);
    ClipperLib::PolyTree tree;
    clipper.Execute(ClipperLib::ctDifference, tree, ClipperLib::pftNonZero, ClipperLib::pftNonZero);
    double after = 0;
    // Hole contours carry negative area, so the sum over the tree is the net area left, still
    // including crumbs.
    for (const ClipperLib::PolyNode* node = tree.GetFirst(); node; node = node->GetNext())
        after += ClipperLib::Area(node->Contour);
    // Nothing has been moved out of _pieces yet, so returning here leaves pieces, loops, cells and
    // version as they were.
    if (after == before) return 0;  // it only grazed the bounds

    std::vector<Piece> added;
    // Starts as the eraser's box and is widened by CollectPieces with any crumb dropped beyond it.
    Bounds changed = reach;
    CollectPieces(tree, added, changed);
    std::vector<Piece> removed;
    removed.reserve(affected.size());
    for (size_t i : affected) removed.push_back(std::move(_pieces[i]));
    size_t next = 0;
    // Closes the gaps left by the moved pieces while keeping the order of the rest: with three
    // pieces and affected = {1}, piece 2 moves to slot 1 and next ends at 2.
    for (size_t i = 0, a = 0; i < _pieces.size(); ++i) {
        if (a < affected.size() && affected[a] == i) {
            ++a;
            continue;
        }
        if (next != i) _pieces[next] = std::move(_pieces[i]);
        ++next;
    }
    _pieces.resize(next);
    // Must run before the new pieces are moved into _pieces, because it writes their fixture
    // pointers.
    ReplaceLoops(removed, added);
    double area = 0;
    for (Piece& piece : added) {
        area += piece.area;
        _pieces.push_back(std::move(piece));
    }
    // Reads _pieces, so the new pieces have to be in place by now.
    RebuildCells(changed);
    ++_version;
    // Dropped crumbs count as removed and filled holes as put back, so the result matches the fall
    // in Area().
    return before - area;
}

// If the physics world declines the edit, for lack of a body or because a rebuild is queued, new
// fixtures stay null until BuildShapes makes them.
void DestructibleGround2D::ReplaceLoops(std::vector<Piece>& removed, std::vector<Piece>& added) {
    EditShapes([&](Collider2DShapes& shapes) {
        // A ring that comes out of the erase unchanged (a hole the eraser missed) keeps its fixture.
        std::unordered_multimap<uint64_t, std::pair<size_t, size_t>> old;
        for (size_t p = 0; p < removed.size(); ++p)
            for (size_t r = 0; r < removed[p].ringHashes.size(); ++r)
                old.emplace(removed[p].ringHashes[r], std::pair{p, r});
        const auto ring = [](const Piece& piece, size_t r) -> const Path& {
            return r == 0 ? piece.outline : piece.holes[r - 1];
        };
        // Marks old rings whose fixture has been passed on, so that one fixture never ends up in
        // two places.
        std::vector<std::vector<bool>> kept(removed.size());
        for (size_t p = 0; p < removed.size(); ++p) kept[p].assign(removed[p].ringHashes.size(), false);
        for (Piece& piece : added)
            for (size_t r = 0; r < piece.ringHashes.size(); ++r) {
                const auto [first, last] = old.equal_range(piece.ringHashes[r]);
                for (auto it = first; it != last; ++it) {
                    const auto [op, orr] = it->second;
                    // The full comparison keeps two different rings with the same hash from
                    // sharing a fixture.
                    if (kept[op][orr] || ring(removed[op], orr) != ring(piece, r)) continue;
                    kept[op][orr] = true;
                    piece.fixtures[r] = removed[op].fixtures[orr];
                    break;
                }
            }
        for (size_t p = 0; p < removed.size(); ++p)
            for (size_t r = 0; r < removed[p].fixtures.size(); ++r)
                if (!kept[p][r] && removed[p].fixtures[r]) DestroyShape(removed[p].fixtures[r]);
        for (Piece& piece : added)
            for (size_t r = 0; r < piece.ringHashes.size(); ++r)
                if (!piece.fixtures[r]) piece.fixtures[r] = MakeLoop(shapes, ring(piece, r));
    });
}

// ---------------------------------------------------------------------------------------------------------
// Collision shapes

b2Fixture* DestructibleGround2D::MakeLoop(Collider2DShapes& shapes, const Path& ring) {
    // Winding decides the solid side of the one-sided chain, so outlines must arrive
    // counter-clockwise and holes clockwise.
    ToVectors(ring, _loopScratch);
    return shapes.Loop(_loopScratch);
}

void DestructibleGround2D::BuildShapes(Collider2DShapes& shapes) {
    for (Piece& piece : _pieces) {
        piece.fixtures[0] = MakeLoop(shapes, piece.outline);
        for (size_t h = 0; h < piece.holes.size(); ++h)
            piece.fixtures[h + 1] = MakeLoop(shapes, piece.holes[h]);
    }
}

// The fixtures are already gone when this is called; a pointer left here could be handed on or
// destroyed again by the next erase.
void DestructibleGround2D::ShapesDestroyed() {
    for (Piece& piece : _pieces) std::fill(piece.fixtures.begin(), piece.fixtures.end(), nullptr);
}

// ---------------------------------------------------------------------------------------------------------
// Queries and drawing

bool DestructibleGround2D::ContainsPoint(Vector2 worldPoint) const {
    const IntPoint p = WorldToGround(worldPoint);
    for (const Piece& piece : _pieces) {
        // PointInPolygon gives 0 outside, 1 inside and -1 on the edge, so a point on the outline
        // counts as ground.
        if (ClipperLib::PointInPolygon(p, piece.outline) == 0) continue;
        // Only points strictly inside a hole are excluded; its rim still belongs to the ground.
        const bool inHole = std::any_of(piece.holes.begin(), piece.holes.end(), [&p](const Path& hole) {
            return ClipperLib::PointInPolygon(p, hole) == 1;
        });
        if (!inHole) return true;
    }
    return false;
}

float DestructibleGround2D::Area() const {
    double area = 0;
    for (const Piece& piece : _pieces) area += piece.area;
    return static_cast<float>(area / kUnitArea);
}

float DestructibleGround2D::InitialArea() const {
    return static_cast<float>(_initialArea / kUnitArea);
}

float DestructibleGround2D::MeshCellSize() const {
    return _meshCellSize > 0
               ? _meshCellSize
               : static_cast<float>(static_cast<double>(_autoCellSize) / ClipperUnits::kPerUnit);
}

void DestructibleGround2D::SetMeshCellSize(float size) {
    // Negative sizes become 0, which selects the automatic size.
    _meshCellSize = std::max(size, 0.f);
    Bounds all;
    for (const Piece& piece : _pieces) all.Add(piece.bounds);
    // Keys are cell indices at the old size and mean other places at the new one, so no cell can
    // be kept.
    _cells.clear();
    RebuildCells(all);
    ++_version;
}

ClipperLib::cInt DestructibleGround2D::CellSize() const {
    if (_meshCellSize <= 0) return _autoCellSize;
    return std::max<cInt>(1, static_cast<cInt>(std::llround(_meshCellSize * ClipperUnits::kPerUnit)));
}

void DestructibleGround2D::RebuildCells(const Bounds& region) {
    if (region.right < region.left) return;
    const cInt size = CellSize();
    // Both ends are inclusive, so a region ending on a border also refreshes the cell beyond it:
    // size 10 and region 5..20 visit columns 0, 1 and 2.
    for (cInt cy = FloorDiv(region.bottom, size); cy <= FloorDiv(region.top, size); ++cy)
        for (cInt cx = FloorDiv(region.left, size); cx <= FloorDiv(region.right, size); ++cx) {
            const Bounds cell{cx * size, cy * size, (cx + 1) * size, (cy + 1) * size};
            const auto key = std::make_pair(cy, cx);
            ClipperLib::Clipper clipper;
            bool any = false;
            for (const Piece& piece : _pieces) {
                if (!piece.bounds.Overlaps(cell)) continue;
                clipper.AddPath(piece.outline, ClipperLib::ptSubject, true);
                clipper.AddPaths(piece.holes, ClipperLib::ptSubject, true);
                any = true;
            }
            if (!any) {
                _cells.erase(key);
                continue;
            }
            const Path square{IntPoint(cell.left, cell.bottom), IntPoint(cell.right, cell.bottom),
                              IntPoint(cell.right, cell.top), IntPoint(cell.left, cell.top)};
            clipper.AddPath(square, ClipperLib::ptClip, true);
            clipper.StrictlySimple(true);
            ClipperLib::PolyTree tree;
            clipper.Execute(ClipperLib::ctIntersection, tree, ClipperLib::pftNonZero, ClipperLib::pftNonZero);
            std::vector<Vector2>& triangles = _cells[key];
            triangles.clear();
            ClipperUnits::ForEachPolygonWithHoles(tree, [&](const Path& outline, const Paths& holes) {
                // The triangulator's indices are looked up in the outline followed by the holes in
                // order, so this array must be joined the same way.
                _vertexScratch = outline;
                for (const Path& hole : holes)
                    _vertexScratch.insert(_vertexScratch.end(), hole.begin(), hole.end());
                _indexScratch.clear();
                _triangulator.Triangulate(outline, holes, _indexScratch);
                for (uint32_t index : _indexScratch)
                    triangles.push_back(ClipperUnits::FromClipper(_vertexScratch[index]));
            });
            // A piece whose box overlaps the cell may have no ground in it; the entry made by the
            // lookup above is then removed.
            if (triangles.empty()) _cells.erase(key);
        }
    _trianglesDirty = true;
}

const std::vector<Vector2>& DestructibleGround2D::Triangles() const {
    if (_trianglesDirty) {
        _triangles.clear();
        // The map's (y, x) order makes the triangle order independent of the order in which cells
        // were rebuilt.
        for (const auto& [key, triangles] : _cells)
            _triangles.insert(_triangles.end(), triangles.begin(), triangles.end());
        _trianglesDirty = false;
    }
    return _triangles;
}

}  // namespace tidepool::engine
