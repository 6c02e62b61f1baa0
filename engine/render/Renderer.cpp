/*
 * Draws the cameras in two passes and keeps each target texture's created flag and render count up
 * to date around the drawing.
 */
#include "engine/render/Renderer.h"

#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"

namespace tidepool::engine {

void Renderer::RenderFrame(World& world) {
    const std::vector<Camera*>& cameras = world.System<RenderSystem>().CamerasByDepth();
    // Both passes walk the depth-sorted list, so a texture camera at depth 5 still precedes a
    // screen camera at depth 0.
    for (const bool toTexture : {true, false})
        for (size_t i = 0; i < cameras.size(); ++i)
            if (static_cast<bool>(cameras[i]->TargetTexture()) == toTexture) RenderCamera(*cameras[i]);
}

void Renderer::RenderCamera(Camera& camera) {
    // Holding the texture keeps it alive even if drawing swaps the camera's target.
    const std::shared_ptr<RenderTexture> target = camera.TargetTexture();
    if (target && !target->IsCreated()) target->Create();
    DrawCamera(camera);
    if (target) target->MarkRendered();
}

}  // namespace tidepool::engine
