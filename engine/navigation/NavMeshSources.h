#pragma once

#include <span>
#include <vector>

#include "engine/math/Types.h"

namespace tidepool::engine {

// The authored geometry a navigation mesh is built from, in world space: walkable surfaces as triangles
// (which of them an agent can stand on is decided by their slope), and box obstacles carved out of them.
class NavMeshSources {
public:
    struct Obstacle {
        Vector3 center{0};
        Vector3 size{1};
        Quaternion rotation{1, 0, 0, 0};
    };

    // A solid box: its top is walkable, its sides block.
    void AddWalkableBox(Vector3 center, Vector3 size, Quaternion rotation = Quaternion(1, 0, 0, 0));
    // A flat four-cornered patch, corners in order around its edge (either way round: the upper side walks).
    void AddWalkableQuad(Vector3 a, Vector3 b, Vector3 c, Vector3 d);
    // A triangle mesh in the engine's winding: a face is front-facing when its corners run clockwise seen
    // from the front, so a floor's triangles run clockwise seen from above. Indices are into vertices.
    void AddWalkableMesh(std::span<const Vector3> vertices, std::span<const int> indices);
    // Nothing walks where an agent standing would intersect the box.
    void AddObstacle(Vector3 center, Vector3 size, Quaternion rotation = Quaternion(1, 0, 0, 0));
    void Clear();

    bool HasWalkableGeometry() const { return !_indices.empty(); }
    // Flattened (x, y, z) triples and index triples, as Recast takes them.
    const std::vector<float>& Vertices() const { return _vertices; }
    const std::vector<int>& Indices() const { return _indices; }
    const std::vector<Obstacle>& Obstacles() const { return _obstacles; }

private:
    int AddVertex(Vector3 v);
    // Adds the quad's two triangles wound so that their normal points along outward.
    void AddQuadFacing(Vector3 a, Vector3 b, Vector3 c, Vector3 d, Vector3 outward);

    std::vector<float> _vertices;
    std::vector<int> _indices;
    std::vector<Obstacle> _obstacles;
};

// The eight corners of a box (center, size, rotation); shared by the sources and the obstacle carving.
void BoxCorners(Vector3 center, Vector3 size, Quaternion rotation, Vector3 (&corners)[8]);

}  // namespace tidepool::engine
