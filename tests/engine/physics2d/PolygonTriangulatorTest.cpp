/*
 * Checks that cutting polygons into triangles or convex pieces neither loses nor adds area. The
 * first test stays in Clipper's integer coordinates and so can demand an exact sum, after checking
 * the winding and position of the triangles. The second works in floats, compares within a
 * tolerance, and also checks that the pieces are convex and within the vertex limit.
 */
#include "engine/physics2d/PolygonTriangulator.h"

#include <cmath>

#include <gtest/gtest.h>

#include "engine/physics2d/ConvexDecomposition.h"

namespace tidepool::engine {
namespace {

using ClipperLib::IntPoint;
using ClipperLib::Path;
using ClipperLib::Paths;

// Shoelace sum, left doubled so that it stays an exact integer. j trails i and starts at the last
// vertex, which closes the ring. Counter-clockwise rings come out positive: the 100 by 100 square
// gives 20000, its reverse -20000.
int64_t TwiceArea(const Path& ring) {
    int64_t sum = 0;
    for (size_t i = 0, j = ring.size() - 1; i < ring.size(); j = i++)
        sum += ring[j].X * ring[i].Y - ring[i].X * ring[j].Y;
    return sum;
}

Path Reversed(Path p) {
    std::reverse(p.begin(), p.end());
    return p;
}

Path Square(int64_t x0, int64_t y0, int64_t size) {
    return {IntPoint(x0, y0), IntPoint(x0 + size, y0), IntPoint(x0 + size, y0 + size),
            IntPoint(x0, y0 + size)};
}

Path Star(int points, int64_t outer, int64_t inner) {
    Path star;
    for (int k = 0; k < 2 * points; ++k) {
        const double angle = M_PI * k / points;
        const double r = static_cast<double>(k % 2 ? inner : outer);
        star.emplace_back(std::llround(r * std::cos(angle)), std::llround(r * std::sin(angle)));
    }
    return star;
}

struct Case {
    const char* name;
    Path outer;
    Paths holes;
};

TEST(PolygonTriangulator, TrianglesCoverThePolygonExactly) {
    const Path comb{{0, 0},    {100, 0},  {100, 100}, {80, 100}, {80, 20},  {60, 20},
                    {60, 100}, {40, 100}, {40, 20},   {20, 20},  {20, 100}, {0, 100}};
    const Path collinear{{0, 0}, {50, 0}, {100, 0}, {100, 50}, {100, 100}, {50, 100}, {0, 100}, {0, 50}};
    const std::vector<Case> cases{
        {"square", Square(0, 0, 100), {}},
        {"clockwise square", Reversed(Square(0, 0, 100)), {}},
        {"comb", comb, {}},
        {"collinear points", collinear, {}},
        {"star", Star(7, 1000, 300), {}},
        {"square with a hole", Square(0, 0, 100), {Reversed(Square(40, 40, 20))}},
        {"hole given counter-clockwise", Square(0, 0, 100), {Square(40, 40, 20)}},
        {"two holes side by side", Square(0, 0, 100), {Square(10, 10, 30), Square(60, 60, 30)}},
        {"holes sharing a column", Square(0, 0, 100), {Square(40, 10, 20), Square(40, 70, 20)}},
        {"star with a star hole", Star(6, 5000, 3000), {Star(6, 1500, 800)}},
        {"comb with holes in its back", comb, {Square(5, 5, 10), Square(45, 5, 10), Square(85, 5, 10)}},
    };
    PolygonTriangulator triangulator;
    for (const Case& c : cases) {
        Path vertices = c.outer;
        int64_t expected = std::abs(TwiceArea(c.outer));
        // The returned indices count through the outline and then the holes in the order given, so
        // this list has to be joined in that order. Absolute areas let a hole wind either way: the
        // square with one hole expects 20000 - 800 = 19200.
        for (const Path& hole : c.holes) {
            vertices.insert(vertices.end(), hole.begin(), hole.end());
            expected -= std::abs(TwiceArea(hole));
        }
        std::vector<uint32_t> triangles;
        triangulator.Triangulate(c.outer, c.holes, triangles);
        ASSERT_EQ(triangles.size() % 3, 0u) << c.name;
        int64_t total = 0;
        for (size_t t = 0; t < triangles.size(); t += 3) {
            const Path tri{vertices[triangles[t]], vertices[triangles[t + 1]], vertices[triangles[t + 2]]};
            const int64_t area = TwiceArea(tri);
            EXPECT_GE(area, 0) << c.name << ": counter-clockwise";
            total += area;
            // Each triangle lies in the polygon: its centroid is inside the outline and outside every hole.
            const IntPoint centroid((tri[0].X + tri[1].X + tri[2].X) / 3,
                                    (tri[0].Y + tri[1].Y + tri[2].Y) / 3);
            // Integer division shifts the centroid by a fraction of a unit, so slivers are left
            // out. PointInPolygon gives 0 outside, 1 inside and -1 on the edge, so both checks
            // accept a centroid on an edge.
            if (area > 6) {
                EXPECT_NE(ClipperLib::PointInPolygon(centroid, c.outer), 0) << c.name;
                for (const Path& hole : c.holes)
                    EXPECT_NE(ClipperLib::PointInPolygon(centroid, hole), 1) << c.name;
            }
        }
        EXPECT_EQ(total, expected) << c.name;
    }
}

TEST(ConvexDecomposition, PiecesAreConvexSmallAndAddUpToThePolygon) {
    std::vector<Vector2> star;
    for (int k = 0; k < 24; ++k) {
        const float angle = static_cast<float>(M_PI) * static_cast<float>(k) / 12.f;
        const float r = k % 2 ? 1.f : 3.f;
        star.push_back({r * std::cos(angle), r * std::sin(angle)});
    }
    const std::vector<Vector2> hole{{-0.3f, -0.3f}, {0.3f, -0.3f}, {0.3f, 0.3f}, {-0.3f, 0.3f}};
    const auto area = [](const std::vector<Vector2>& ring) {
        float a = 0;
        for (size_t i = 0; i < ring.size(); ++i) {
            const Vector2 p = ring[i], q = ring[(i + 1) % ring.size()];
            a += 0.5f * (p.x * q.y - q.x * p.y);
        }
        return a;
    };
    for (int maxVertices : {3, 4, 8}) {
        const auto pieces = DecomposeConvex({star, hole}, maxVertices);
        float total = 0;
        for (const auto& piece : pieces) {
            ASSERT_LE(piece.size(), static_cast<size_t>(maxVertices));
            for (size_t i = 0; i < piece.size(); ++i) {
                const Vector2 a = piece[i], b = piece[(i + 1) % piece.size()],
                              c = piece[(i + 2) % piece.size()];
                // The cross product of two successive edges is negative at a right turn; the small
                // allowance is for float rounding.
                EXPECT_GE((b.x - a.x) * (c.y - b.y) - (b.y - a.y) * (c.x - b.x), -1e-6f);
            }
            total += area(piece);
        }
        // The area is signed, so this difference holds only because star and hole are both listed
        // counter-clockwise.
        EXPECT_NEAR(total, area(star) - area(hole), 1e-3f) << maxVertices;
        if (maxVertices == 8) {
            // The star's 24 vertices and the hole's 4 make 28 triangles when nothing is merged (28
            // + 2 - 2).
            EXPECT_LT(pieces.size(), 20u) << "merged well beyond one piece per triangle";
        }
    }
}

}  // namespace
}  // namespace tidepool::engine
