#include "render_gl/PrimitiveGeometry.h"

#include <cmath>
#include <numbers>

namespace tidepool::render_gl {
namespace {

using engine::Vector3;

// Round meshes: enough segments that a sphere filling a phone screen still reads as round.
constexpr int kSegments = 32;
constexpr int kRings = 16;

class Builder {
public:
    explicit Builder(PrimitiveGeometry& out) : _out(out) {}

    uint32_t Vertex(Vector3 position, Vector3 normal) {
        _out.vertices.push_back({position, normal});
        return static_cast<uint32_t>(_out.vertices.size() - 1);
    }

    // Winds the triangle so its front faces the way its vertex normals point: one rule for every mesh, so no
    // generator has to get the handedness right by hand. Degenerate triangles (at poles) are dropped.
    void Triangle(uint32_t a, uint32_t b, uint32_t c) {
        const auto& v = _out.vertices;
        const Vector3 face = glm::cross(v[b].position - v[a].position, v[c].position - v[a].position);
        if (glm::dot(face, face) < 1e-12f) return;
        const Vector3 normal = v[a].normal + v[b].normal + v[c].normal;
        if (glm::dot(face, normal) < 0) std::swap(b, c);
        _out.indices.insert(_out.indices.end(), {a, b, c});
    }

    // A flat quad with corners centre +- u +- v.
    void Quad(Vector3 centre, Vector3 u, Vector3 v, Vector3 normal) {
        const uint32_t a = Vertex(centre - u - v, normal), b = Vertex(centre - u + v, normal);
        const uint32_t c = Vertex(centre + u + v, normal), d = Vertex(centre + u - v, normal);
        Triangle(a, b, c);
        Triangle(a, c, d);
    }

    // A surface of revolution around Y from a profile of (radius, height, normal radius, normal height)
    // points, bottom to top; each point gets a ring of kSegments + 1 vertices (the seam is duplicated).
    struct ProfilePoint {
        float radius, y, normalRadius, normalY;
    };
    void Revolve(const std::vector<ProfilePoint>& profile) {
        const uint32_t first = static_cast<uint32_t>(_out.vertices.size());
        for (const ProfilePoint& p : profile)
            for (int s = 0; s <= kSegments; ++s) {
                const float angle = 2.f * std::numbers::pi_v<float> * static_cast<float>(s) / kSegments;
                const float x = std::cos(angle), z = std::sin(angle);
                Vertex({p.radius * x, p.y, p.radius * z},
                       glm::normalize(Vector3{p.normalRadius * x, p.normalY, p.normalRadius * z}));
            }
        const uint32_t row = kSegments + 1;
        for (uint32_t r = 0; r + 1 < profile.size(); ++r)
            for (uint32_t s = 0; s < kSegments; ++s) {
                const uint32_t a = first + r * row + s, b = a + 1, c = a + row, d = c + 1;
                Triangle(a, b, d);
                Triangle(a, d, c);
            }
    }

    // A flat disc at height y facing up or down.
    void Disc(float radius, float y, float facing) {
        const Vector3 normal{0, facing, 0};
        const uint32_t centre = Vertex({0, y, 0}, normal);
        const uint32_t first = static_cast<uint32_t>(_out.vertices.size());
        for (int s = 0; s <= kSegments; ++s) {
            const float angle = 2.f * std::numbers::pi_v<float> * static_cast<float>(s) / kSegments;
            Vertex({radius * std::cos(angle), y, radius * std::sin(angle)}, normal);
        }
        for (uint32_t s = 0; s < kSegments; ++s) Triangle(centre, first + s, first + s + 1);
    }

private:
    PrimitiveGeometry& _out;
};

// A hemisphere's profile rows (without its equator, which the caller owns), from pole to equator or back.
void AddHemisphere(std::vector<Builder::ProfilePoint>& profile, float radius, float centreY, bool top) {
    for (int r = 0; r < kRings / 2; ++r) {
        // Latitude from the pole (pi/2) towards the equator (exclusive).
        const float t = static_cast<float>(top ? kRings / 2 - 1 - r : r) / (kRings / 2);
        const float latitude = (1.f - t) * std::numbers::pi_v<float> * 0.5f;
        const float sign = top ? 1.f : -1.f;
        const float c = std::cos(latitude), s = std::sin(latitude) * sign;
        // Skip the equator row itself (latitude 0 is t = 1, never reached).
        profile.push_back({radius * c, centreY + radius * s, c, s});
    }
}

}  // namespace

PrimitiveGeometry PrimitiveGeometry::Build(engine::PrimitiveMesh mesh) {
    using engine::PrimitiveMesh;
    PrimitiveGeometry geometry;
    Builder build(geometry);
    const Vector3 x{0.5f, 0, 0}, y{0, 0.5f, 0}, z{0, 0, 0.5f};
    switch (mesh) {
        case PrimitiveMesh::Cube:
            for (const Vector3& axis : {x, y, z}) {
                const Vector3 u = axis == x ? y : x, v = axis == z ? y : z;
                build.Quad(axis, u, v, axis * 2.f);
                build.Quad(-axis, u, v, -axis * 2.f);
            }
            break;
        case PrimitiveMesh::Sphere: {
            std::vector<Builder::ProfilePoint> profile;
            for (int r = 0; r <= kRings; ++r) {
                const float latitude = std::numbers::pi_v<float> * (static_cast<float>(r) / kRings - 0.5f);
                const float c = std::cos(latitude), s = std::sin(latitude);
                profile.push_back({0.5f * c, 0.5f * s, c, s});
            }
            build.Revolve(profile);
            break;
        }
        case PrimitiveMesh::Cylinder:
            build.Revolve({{0.5f, -1.f, 1, 0}, {0.5f, 1.f, 1, 0}});
            build.Disc(0.5f, 1.f, 1);
            build.Disc(0.5f, -1.f, -1);
            break;
        case PrimitiveMesh::Capsule: {
            std::vector<Builder::ProfilePoint> profile;
            AddHemisphere(profile, 0.5f, -0.5f, false);
            profile.push_back({0.5f, -0.5f, 1, 0});
            profile.push_back({0.5f, 0.5f, 1, 0});
            AddHemisphere(profile, 0.5f, 0.5f, true);
            build.Revolve(profile);
            break;
        }
        case PrimitiveMesh::Plane:
            build.Quad({0, 0, 0}, {5, 0, 0}, {0, 0, 5}, {0, 1, 0});
            break;
        case PrimitiveMesh::Quad:
            build.Quad({0, 0, 0}, x, y, {0, 0, -1});
            break;
    }
    return geometry;
}

}  // namespace tidepool::render_gl
