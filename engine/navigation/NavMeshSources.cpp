/*
 * Gathers walkable triangles and obstacle boxes in world space for a navigation mesh build. Boxes
 * and quads go through AddQuadFacing, which fixes their winding, while meshes keep the winding
 * they come with. Indices refer to the combined vertex array, so each addition offsets its own by
 * what is already stored.
 */
#include "engine/navigation/NavMeshSources.h"

#include <stdexcept>
#include <string>

namespace tidepool::engine {

void BoxCorners(Vector3 center, Vector3 size, Quaternion rotation, Vector3 (&corners)[8]) {
    const Vector3 half = size * 0.5f;
    for (int i = 0; i < 8; ++i) {
        // The bits of i pick the signs: i = 5 is binary 101, giving +x, -y, +z.
        const Vector3 local{(i & 1) ? half.x : -half.x, (i & 2) ? half.y : -half.y,
                            (i & 4) ? half.z : -half.z};
        corners[i] = center + rotation * local;
    }
}

int NavMeshSources::AddVertex(Vector3 v) {
    const int index = static_cast<int>(_vertices.size() / 3);
    _vertices.insert(_vertices.end(), {v.x, v.y, v.z});
    return index;
}

void NavMeshSources::AddQuadFacing(Vector3 a, Vector3 b, Vector3 c, Vector3 d, Vector3 outward) {
    // Recast takes a triangle (v0, v1, v2) as facing along cross(v1 - v0, v2 - v0).
    if (glm::dot(glm::cross(b - a, c - a), outward) < 0.f) std::swap(b, d);
    // Swapping b and d reverses the winding but keeps the diagonal a-c. Quads share no vertices,
    // so a box adds 24 vertices and 12 triangles.
    const int ia = AddVertex(a), ib = AddVertex(b), ic = AddVertex(c), id = AddVertex(d);
    _indices.insert(_indices.end(), {ia, ib, ic, ia, ic, id});
}

void NavMeshSources::AddWalkableBox(Vector3 center, Vector3 size, Quaternion rotation) {
    Vector3 k[8];
    BoxCorners(center, size, rotation, k);
    // Corner i has +x when bit 0 is set, +y for bit 1, +z for bit 2.
    AddQuadFacing(k[2], k[3], k[7], k[6], rotation * Vec3::up);
    AddQuadFacing(k[0], k[1], k[5], k[4], rotation * Vec3::down);
    AddQuadFacing(k[1], k[3], k[7], k[5], rotation * Vec3::right);
    AddQuadFacing(k[0], k[2], k[6], k[4], rotation * Vec3::left);
    AddQuadFacing(k[4], k[5], k[7], k[6], rotation * Vec3::forward);
    AddQuadFacing(k[0], k[1], k[3], k[2], rotation * Vec3::back);
}

void NavMeshSources::AddWalkableQuad(Vector3 a, Vector3 b, Vector3 c, Vector3 d) {
    AddQuadFacing(a, b, c, d, Vec3::up);
}

void NavMeshSources::AddWalkableMesh(std::span<const Vector3> vertices, std::span<const int> indices) {
    if (indices.size() % 3 != 0)
        throw std::invalid_argument("AddWalkableMesh: index count is not a multiple of 3");
    // Taken before the vertices are appended: with 12 floats stored, base is 4 and the mesh's
    // index 0 becomes 4.
    const int base = static_cast<int>(_vertices.size() / 3);
    // All indices are checked before anything is appended, so a throw here leaves the sources
    // unchanged.
    for (int index : indices)
        if (index < 0 || static_cast<size_t>(index) >= vertices.size())
            throw std::out_of_range("AddWalkableMesh: index " + std::to_string(index) + " out of range");
    for (Vector3 v : vertices) AddVertex(v);
    // Clockwise seen from the front is what Recast reads as facing along its cross product: no reordering.
    for (int index : indices) _indices.push_back(base + index);
}

void NavMeshSources::AddObstacle(Vector3 center, Vector3 size, Quaternion rotation) {
    _obstacles.push_back({center, size, rotation});
}

void NavMeshSources::Clear() {
    _vertices.clear();
    _indices.clear();
    _obstacles.clear();
}

}  // namespace tidepool::engine
