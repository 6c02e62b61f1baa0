#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/math/Types.h"
#include "engine/render/Renderer.h"

namespace tidepool::engine {
class MeshRenderer;
class RenderTexture;
}  // namespace tidepool::engine

namespace tidepool::render_gl {

class Font;
class PrimitiveMeshes;
class RenderTargets;
class ShaderProgram;
class SpriteBatch;
class TextLayout;
class UiDrawer;

// Draws the engine's render model and UI model with OpenGL 3.3 core.
//
// A frame: the screen is cleared to black, then the cameras draw as the base Renderer orders them (those with
// a target texture first), each into its viewport rect after its clear (sky, solid colour, depth or nothing):
// the sky, the opaque primitives lit by the sun and the ambient light, then, blended, the see-through
// primitives far to near, the 3D texts and the particles. Last, the UI canvases on top, lowest sorting order
// first.
//
// The renderer converts the engine's conventions to OpenGL's and nobody else does: the cameras' matrices are
// already OpenGL's (Camera.h), meshes are wound the engine's way and drawn with glFrontFace(GL_CW) (flipped
// for mirroring transforms), screen pixels and texture rows both start at the bottom left, as OpenGL's do.
class GlRenderer final : public engine::Renderer {
public:
    // Where screen cameras and the UI draw: the window's own framebuffer, or a framebuffer object of the
    // screen's size (headless with an OffscreenGl, or anywhere a picture is wanted without a window).
    enum class ScreenTarget { Window, Offscreen };
    struct Options {
        ScreenTarget screen = ScreenTarget::Offscreen;
        // A TrueType font; empty means DejaVu Sans from fonts-dejavu-core.
        std::string fontPath;
    };
    // What the last frame cost, for tools and benchmarks.
    struct FrameStats {
        int cameras = 0;
        int meshesDrawn = 0;
        int meshesCulled = 0;  // outside their camera's view
        int drawCalls = 0;
    };

    // Needs a current OpenGL 3.3 core context for its whole life (a GlWindow's or an OffscreenGl's). Throws
    // GlError when the context is too old or the font or a shader cannot be loaded.
    explicit GlRenderer(Options options);
    ~GlRenderer() override;

    static std::string DefaultFontPath();

    void RenderFrame(engine::World& world) override;

    // The screen as the last frame left it, RGBA8 rows bottom first. Call before the window swaps buffers.
    void ReadScreen(std::vector<uint8_t>& rgba, int& width, int& height);
    // The screen as a PNG file (top row first, as image files are). False, with the reason, when it can't.
    bool SaveScreenshotPng(const std::string& path, std::string& error);
    // Copies the texture's picture into its Pixels() (RGBA8, bottom row first). False, leaving Pixels()
    // alone, for a texture this renderer never drew into or a depth-only one.
    bool ReadPixels(engine::RenderTexture& texture);
    // Waits until the GPU has drawn everything issued, so a timing includes the drawing itself.
    void Finish();

    const FrameStats& LastFrameStats() const { return _lastStats; }

protected:
    void DrawCamera(engine::Camera& camera) override;

private:
    struct Transparent {
        float distance;
        const engine::MeshRenderer* renderer;
    };
    struct MeshUniforms {
        int model, viewProjection, normalMatrix, color, sunDirection, sunColor, ambientSky, ambientEquator,
            ambientGround;
    };
    struct SkyUniforms {
        int clipToWorld, top, horizon, bottom;
    };

    // Binds the screen's framebuffer for the world's current screen size.
    void BindScreen(engine::World& world);
    void Clear(engine::Camera& camera, const engine::Matrix4x4& viewProjection, engine::World& world);
    void DrawMeshes(engine::Camera& camera, const engine::Matrix4x4& viewProjection, engine::World& world);
    void DrawMesh(const engine::MeshRenderer& renderer);
    void DrawSprites(engine::Camera& camera, const engine::Matrix4x4& viewProjection, engine::World& world);

    Options _options;
    std::unique_ptr<Font> _font;
    std::unique_ptr<ShaderProgram> _meshProgram;
    std::unique_ptr<ShaderProgram> _skyProgram;
    MeshUniforms _meshUniforms{};
    SkyUniforms _skyUniforms{};
    std::unique_ptr<PrimitiveMeshes> _meshes;
    std::unique_ptr<SpriteBatch> _sprites;
    std::unique_ptr<RenderTargets> _targets;
    std::unique_ptr<TextLayout> _layout;
    std::unique_ptr<UiDrawer> _ui;
    unsigned _whiteTexture = 0;
    unsigned _fontTexture = 0;
    unsigned _emptyVao =
        0;  // the sky draws from gl_VertexID alone, but core profile wants a vertex array bound
    int _screenWidth = 0, _screenHeight = 0;
    std::vector<Transparent> _transparent;
    FrameStats _stats;
    FrameStats _lastStats;
};

}  // namespace tidepool::render_gl
