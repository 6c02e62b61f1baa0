#include "render_gl/PrimitiveGeometry.h"

#include <gtest/gtest.h>

#include <ostream>

namespace tidepool::render_gl {
namespace {

using engine::PrimitiveMesh;
using engine::Vector3;

struct MeshCase {
    PrimitiveMesh mesh;
    const char* name;
    // Closed meshes face away from their centre; open ones (plane, quad) face one way.
    bool closed;
    Vector3 facing;
    friend void PrintTo(const MeshCase& c, std::ostream* os) { *os << c.name; }
};

class PrimitiveGeometryTest : public ::testing::TestWithParam<MeshCase> {};

// Every triangle is wound the engine's way (clockwise seen from outside, in a left-handed space), which is
// what glFrontFace(GL_CW) culls by; a mesh wound the other way would show its inside. The extent matches the
// bounds the engine reports for culling and physics.
TEST_P(PrimitiveGeometryTest, FacesOutwardAndFillsItsBounds) {
    const MeshCase& c = GetParam();
    const PrimitiveGeometry geometry = PrimitiveGeometry::Build(c.mesh);
    ASSERT_FALSE(geometry.indices.empty());
    ASSERT_EQ(0u, geometry.indices.size() % 3);
    for (size_t i = 0; i < geometry.indices.size(); i += 3) {
        const Vector3 a = geometry.vertices[geometry.indices[i]].position;
        const Vector3 b = geometry.vertices[geometry.indices[i + 1]].position;
        const Vector3 d = geometry.vertices[geometry.indices[i + 2]].position;
        const Vector3 face = glm::cross(b - a, d - a);
        const Vector3 outward = c.closed ? (a + b + d) / 3.f : c.facing;
        ASSERT_GT(glm::dot(face, outward), 0.f) << c.name << " triangle " << i / 3;
    }
    Vector3 lo{1e9f}, hi{-1e9f};
    for (const MeshVertex& v : geometry.vertices) {
        EXPECT_NEAR(1.f, glm::length(v.normal), 1e-4f);
        EXPECT_GT(glm::dot(v.normal, c.closed ? v.position : c.facing), 0.f) << c.name;
        lo = glm::min(lo, v.position);
        hi = glm::max(hi, v.position);
    }
    const engine::Bounds bounds = engine::MeshRenderer::LocalBounds(c.mesh);
    for (int axis = 0; axis < 3; ++axis) {
        EXPECT_NEAR(bounds.Min()[axis], lo[axis], 1e-4f) << c.name << " axis " << axis;
        EXPECT_NEAR(bounds.Max()[axis], hi[axis], 1e-4f) << c.name << " axis " << axis;
    }
}

INSTANTIATE_TEST_SUITE_P(Primitives, PrimitiveGeometryTest,
                         ::testing::Values(MeshCase{PrimitiveMesh::Cube, "cube", true, {}},
                                           MeshCase{PrimitiveMesh::Sphere, "sphere", true, {}},
                                           MeshCase{PrimitiveMesh::Cylinder, "cylinder", true, {}},
                                           MeshCase{PrimitiveMesh::Capsule, "capsule", true, {}},
                                           MeshCase{PrimitiveMesh::Plane, "plane", false, {0, 1, 0}},
                                           MeshCase{PrimitiveMesh::Quad, "quad", false, {0, 0, -1}}),
                         [](const ::testing::TestParamInfo<MeshCase>& param) {
                             return std::string(param.param.name);
                         });

}  // namespace
}  // namespace tidepool::render_gl
