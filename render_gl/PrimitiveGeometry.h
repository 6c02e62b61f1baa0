#pragma once

#include <cstdint>
#include <vector>

#include "engine/math/Types.h"
#include "engine/render/MeshRenderer.h"

namespace tidepool::render_gl {

struct MeshVertex {
    engine::Vector3 position;
    engine::Vector3 normal;
};

// The triangles of one built-in mesh, at the sizes MeshRenderer.h gives, in the engine's own space and
// winding: every triangle (a, b, c) has cross(b - a, c - a) along its outward normal, which in a left-handed
// space is clockwise seen from outside. The renderer draws them with glFrontFace(GL_CW) (see Camera.h).
struct PrimitiveGeometry {
    std::vector<MeshVertex> vertices;
    std::vector<uint32_t> indices;

    static PrimitiveGeometry Build(engine::PrimitiveMesh mesh);
};

}  // namespace tidepool::render_gl
