#pragma once

#include <vector>

#include "engine/core/Ref.h"
#include "engine/render/RenderTexture.h"
#include "render_gl/GlHeaders.h"

namespace tidepool::render_gl {

// The framebuffer objects behind render textures, and the offscreen screen. A texture's picture lives as
// long as the texture does and is drawn over only by its cameras, so a snapshot stays on show after its
// camera stopped. Targets are found by a short linear search: a game has a handful of render textures.
class RenderTargets {
public:
    struct Target {
        GLuint framebuffer = 0;
        GLuint color = 0;  // what a raw image samples (the depth texture for a depth-only render texture)
        GLuint depth = 0;  // renderbuffer, or texture for depth-only
        int width = 0;
        int height = 0;
        bool hasColor = true;
    };

    RenderTargets() = default;
    ~RenderTargets();
    RenderTargets(const RenderTargets&) = delete;
    RenderTargets& operator=(const RenderTargets&) = delete;

    // The target of a render texture, made (cleared to transparent black) on first use; its sampling follows
    // the texture's filter mode.
    const Target& For(engine::RenderTexture& texture);
    // Already made for this texture; null if no camera or raw image has used it yet.
    const Target* Find(const engine::RenderTexture& texture) const;
    // The screen when there is no window: colour and depth of the screen's size, remade when it changes.
    const Target& Screen(int width, int height);
    // Frees the targets of textures destroyed or released since the last call.
    void Sweep();

private:
    struct Entry {
        const engine::RenderTexture* key = nullptr;
        engine::Ref<engine::RenderTexture> texture;
        engine::FilterMode filter = engine::FilterMode::Bilinear;
        Target target;
    };

    static Target Make(int width, int height, int depthBits, bool depthOnly);
    static void Free(Target& target);
    static void ApplyFilter(const Target& target, engine::FilterMode filter);

    std::vector<Entry> _entries;
    Target _screen;
};

}  // namespace tidepool::render_gl
