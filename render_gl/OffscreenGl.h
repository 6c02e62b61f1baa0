#pragma once

#include <memory>
#include <string>

namespace tidepool::render_gl {

struct EglHandles;

// An OpenGL 3.3 core context with no window, for headless runs, tools and tests: EGL on Mesa's surfaceless
// platform (no display server, no GPU needed: llvmpipe draws in software), then EGL's default display with a
// small pbuffer as a fallback. The renderer draws the screen into a framebuffer object of its own.
//
// The context is current on the creating thread from Create until destruction.
class OffscreenGl {
public:
    // Null, with what went wrong and what to try in `error`, when no context can be had; never crashes for
    // lack of a GPU or display.
    static std::unique_ptr<OffscreenGl> Create(std::string& error);
    ~OffscreenGl();
    OffscreenGl(const OffscreenGl&) = delete;
    OffscreenGl& operator=(const OffscreenGl&) = delete;

    // "llvmpipe (LLVM 15.0.6, 256 bits)" and the like: the GL_RENDERER string.
    const std::string& RendererName() const { return _rendererName; }

private:
    explicit OffscreenGl(std::unique_ptr<EglHandles> egl);

    std::unique_ptr<EglHandles> _egl;
    std::string _rendererName;
};

}  // namespace tidepool::render_gl
