/*
 * Splits outlines into convex pieces with a limited number of corners. The outlines are snapped to
 * Clipper's integer grid and combined into regions with holes; each region is triangulated,
 * neighbouring triangles are merged greedily while the result stays convex, and the remaining
 * pieces are converted back to floats. Triangles and pieces hold indices into one vertex list per
 * region, the outer contour followed by its holes, so that order must match the one the
 * triangulator numbers by.
 */
#include "engine/physics2d/ConvexDecomposition.h"

#include <cstdint>
#include <unordered_map>

#include "engine/physics2d/ClipperUnits.h"
#include "engine/physics2d/PolygonTriangulator.h"

namespace tidepool::engine {

namespace {

using Piece = std::vector<uint32_t>;

uint64_t EdgeKey(uint32_t from, uint32_t to) {
    // Direction is part of the key: 1 to 2 gives 0x100000002 and 2 to 1 gives 0x200000001, so the
    // two sides of an interior edge can have different owners.
    return (static_cast<uint64_t>(from) << 32) | to;
}

int64_t Turn(const ClipperLib::IntPoint& a, const ClipperLib::IntPoint& b, const ClipperLib::IntPoint& c) {
    // Twice the signed area of the triangle: positive for a left turn, zero for a straight line.
    // (0,0), (2,0), (2,2) gives 2 * 2 - 0 * 0 = 4. Integers keep the sign exact, with no tolerance
    // to tune.
    return (b.X - a.X) * (c.Y - b.Y) - (b.Y - a.Y) * (c.X - b.X);
}

size_t Find(const Piece& piece, uint32_t from, uint32_t to) {
    for (size_t i = 0; i < piece.size(); ++i)
        if (piece[i] == from && piece[(i + 1) % piece.size()] == to) return i;
    // The size means "not found"; an empty piece ends up here too.
    return piece.size();
}

// The union of p and q across their shared edge u->v (in p; v->u in q), or empty when it would not be convex
// or would have too many corners.
Piece TryMerge(const Piece& p, const Piece& q, uint32_t u, uint32_t v, const ClipperLib::Path& vertices,
               int maxVertices) {
    const size_t i = Find(p, u, v);
    const size_t j = Find(q, v, u);
    if (i == p.size() || j == q.size()) return {};
    // u and v are in both pieces, hence the 2. Two triangles make 4 corners, so a limit of 3
    // leaves plain triangles.
    if (static_cast<int>(p.size() + q.size() - 2) > maxVertices) return {};
    const size_t np = p.size(), nq = q.size();
    const auto at = [&vertices](uint32_t index) -> const ClipperLib::IntPoint& { return vertices[index]; };
    // Corners at u and v after the merge: the two places where the outline changes polygon.
    if (Turn(at(p[(i + np - 1) % np]), at(u), at(q[(j + 2) % nq])) < 0) return {};
    // The other corners keep their angles, so these two checks are enough. Zero passes: a corner
    // on a straight line stays in the piece and counts towards the limit.
    if (Turn(at(q[(j + nq - 1) % nq]), at(v), at(p[(i + 2) % np])) < 0) return {};
    Piece merged;
    merged.reserve(np + nq - 2);
    // With p = {0, 2, 3}, q = {0, 1, 2} and the edge 0->2, i is 0 and j is 2: p gives 2, 3, 0 and
    // q adds 1, so the result is {2, 3, 0, 1}.
    for (size_t k = 0; k < np; ++k) merged.push_back(p[(i + 1 + k) % np]);  // v ... u
    for (size_t k = 2; k < nq; ++k) merged.push_back(q[(j + k) % nq]);      // after u ... before v
    return merged;
}

void MergeTriangles(const ClipperLib::Path& vertices, const std::vector<uint32_t>& triangles, int maxVertices,
                    std::vector<Piece>& pieces) {
    const size_t first = pieces.size();
    std::unordered_map<uint64_t, size_t> owner;
    for (size_t t = 0; t + 2 < triangles.size(); t += 3) {
        const uint32_t a = triangles[t], b = triangles[t + 1], c = triangles[t + 2];
        // A skipped triangle gets no owner entries, so its neighbours treat the shared edges as
        // boundary and never merge across them.
        if (Turn(vertices[a], vertices[b], vertices[c]) <= 0) continue;  // slivers add nothing
        const size_t index = pieces.size();
        pieces.push_back({a, b, c});
        owner[EdgeKey(a, b)] = index;
        owner[EdgeKey(b, c)] = index;
        owner[EdgeKey(c, a)] = index;
    }
    // Every interior edge once, in triangle order, so the result is the same on every run.
    std::vector<std::pair<uint32_t, uint32_t>> diagonals;
    for (size_t k = first; k < pieces.size(); ++k)
        for (size_t e = 0; e < 3; ++e) {
            const uint32_t u = pieces[k][e], v = pieces[k][(e + 1) % 3];
            // An outline edge has no owner for its reverse and drops out here.
            if (u < v && owner.count(EdgeKey(v, u))) diagonals.emplace_back(u, v);
        }
    for (const auto& [u, v] : diagonals) {
        const auto pu = owner.find(EdgeKey(u, v));
        const auto qv = owner.find(EdgeKey(v, u));
        // Earlier merges may have put both sides into the same piece, which must not be merged
        // with itself.
        if (pu == owner.end() || qv == owner.end() || pu->second == qv->second) continue;
        const size_t p = pu->second, q = qv->second;
        Piece merged = TryMerge(pieces[p], pieces[q], u, v, vertices, maxVertices);
        if (merged.empty()) continue;
        owner.erase(EdgeKey(u, v));
        owner.erase(EdgeKey(v, u));
        // The outer edges of q now belong to p. This must run before q is cleared, and after the
        // shared edge is erased so that it is not handed over as well.
        for (size_t e = 0; e < pieces[q].size(); ++e) {
            const auto it = owner.find(EdgeKey(pieces[q][e], pieces[q][(e + 1) % pieces[q].size()]));
            if (it != owner.end()) it->second = p;
        }
        pieces[p] = std::move(merged);
        // Emptied rather than removed, because the indices in owner would shift; DecomposeConvex
        // skips empty pieces.
        pieces[q].clear();
    }
}

}  // namespace

std::vector<std::vector<Vector2>> DecomposeConvex(const std::vector<std::vector<Vector2>>& paths,
                                                  int maxVertices) {
    ClipperLib::Paths subject;
    for (const auto& path : paths) {
        ClipperLib::Path p;
        p.reserve(path.size());
        for (Vector2 v : path) p.push_back(ClipperUnits::ToClipper(v));
        subject.push_back(std::move(p));
    }
    ClipperLib::Clipper clipper;
    clipper.AddPaths(subject, ClipperLib::ptSubject, true);
    clipper.StrictlySimple(true);
    ClipperLib::PolyTree tree;
    // Under the even-odd rule a path inside another cuts a hole whatever its winding, and an area
    // covered by two paths counts as empty.
    clipper.Execute(ClipperLib::ctUnion, tree, ClipperLib::pftEvenOdd, ClipperLib::pftEvenOdd);

    std::vector<std::vector<Vector2>> result;
    PolygonTriangulator triangulator;
    std::vector<uint32_t> triangles;
    ClipperLib::Path vertices;
    std::vector<Piece> pieces;
    ClipperUnits::ForEachPolygonWithHoles(
        tree, [&](const ClipperLib::Path& outer, const ClipperLib::Paths& holes) {
            vertices = outer;
            for (const auto& hole : holes) vertices.insert(vertices.end(), hole.begin(), hole.end());
            triangles.clear();
            triangulator.Triangulate(outer, holes, triangles);
            // The buffers are reused from region to region, and piece indices only make sense with
            // the current vertices.
            pieces.clear();
            MergeTriangles(vertices, triangles, maxVertices, pieces);
            for (const Piece& piece : pieces) {
                if (piece.empty()) continue;
                std::vector<Vector2>& out = result.emplace_back();
                for (uint32_t index : piece) out.push_back(ClipperUnits::FromClipper(vertices[index]));
            }
        });
    return result;
}

}  // namespace tidepool::engine
