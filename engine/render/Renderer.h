#pragma once

namespace tidepool::engine {

class Camera;
class World;

// Draws the render model. The window build plugs in an OpenGL renderer; headless runs and tests use the
// null renderer. Either way the frame's bookkeeping is the same: every camera that drew into a texture
// leaves it created and marked rendered, which is what game logic that takes snapshots relies on.
class Renderer {
public:
    virtual ~Renderer() = default;

    // Draws every enabled camera: first those with a target texture, then those drawing to the screen,
    // each group by depth (equal depths in the order they were enabled), so that what a screen camera or a
    // raw image shows of a texture is this frame's picture. Renderers that draw more (the UI, say) override
    // this and call RenderCamera for each camera.
    virtual void RenderFrame(World& world);
    // Draws one camera into its target now: the texture, created first if need be, or its rect of the screen.
    void RenderCamera(Camera& camera);

protected:
    virtual void DrawCamera(Camera& camera) = 0;
};

}  // namespace tidepool::engine
