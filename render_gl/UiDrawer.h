#pragma once

#include <vector>

#include "engine/math/Types.h"
#include "render_gl/GlHeaders.h"

namespace tidepool::engine {
class Canvas;
class World;
}  // namespace tidepool::engine

namespace tidepool::render_gl {

class Font;
class RenderTargets;
class SpriteBatch;
class TextLayout;

// Draws the world's UI canvases over the cameras' pictures: lowest sorting order first (equal orders in the
// order they were enabled), each canvas in its draw order (parents under children, earlier siblings under
// later ones). Images are the procedural sprite their sprite names (a tinted rectangle for any other name: the
// game has no sprite assets) with horizontal, vertical and radial fills; raw images show what a camera drew into
// their texture; texts wrap at their rect's width. A canvas group's alpha fades everything below it, and a
// button or slider tints its graphic by its state the way the engine's default colour block does.
class UiDrawer {
public:
    struct Resources {
        SpriteBatch& sprites;
        const Font& font;
        TextLayout& layout;
        const RenderTargets& targets;
        GLuint whiteTexture;
        GLuint fontTexture;
    };

    explicit UiDrawer(Resources resources) : _r(resources) {}

    // Into the bound framebuffer, which shows the whole screen.
    void Draw(engine::World& world, int screenWidth, int screenHeight);

private:
    void DrawCanvas(const engine::Canvas& canvas);

    Resources _r;
    std::vector<const engine::Canvas*> _sorted;
};

}  // namespace tidepool::render_gl
