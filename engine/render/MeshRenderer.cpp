/*
 * Gives the bounding box of a primitive mesh, in its own space or the world's, and keeps the
 * renderer tracked by RenderSystem while enabled.
 */
#include "engine/render/MeshRenderer.h"

#include "engine/core/Transform.h"
#include "engine/render/RenderSystem.h"

namespace tidepool::engine {

Bounds MeshRenderer::LocalBounds(PrimitiveMesh mesh) {
    switch (mesh) {
        case PrimitiveMesh::Cube:
        case PrimitiveMesh::Sphere:
            return {Vec3::zero, {0.5f, 0.5f, 0.5f}};
        case PrimitiveMesh::Cylinder:
        case PrimitiveMesh::Capsule:
            // The second value is half the size: 2 m tall means 1 on Y.
            return {Vec3::zero, {0.5f, 1.f, 0.5f}};
        case PrimitiveMesh::Plane:
            return {Vec3::zero, {5.f, 0.f, 5.f}};
        case PrimitiveMesh::Quad:
            // Leaves for the return below, which also covers values outside the enum.
            break;
    }
    return {Vec3::zero, {0.5f, 0.5f, 0.f}};
}

Bounds MeshRenderer::WorldBounds() const {
    return LocalBounds(_mesh).Transformed(transform().LocalToWorldMatrix());
}

void MeshRenderer::OnEnable() {
    RenderSystem::Track(*this, true);
}
void MeshRenderer::OnDisable() {
    RenderSystem::Track(*this, false);
}

}  // namespace tidepool::engine
