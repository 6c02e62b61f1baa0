#pragma once

#include <chrono>
#include <memory>
#include <string>

#include "render_gl/PointerInput.h"

namespace tidepool::engine {
class World;
}

namespace tidepool::render_gl {

struct WindowOptions {
    std::string title = "Tidepool";
    // Portrait, phone proportions; in window units (the pixels may be more on a high-density display).
    int width = 540;
    int height = 960;
    bool resizable = true;
    // A hidden window still has a real framebuffer: tools under a virtual display use it for screenshots.
    bool visible = true;
    bool vsync = true;
    // SwapBuffers waits out the rest of each frame on the real clock, so a display without vsync (or one
    // faster than this) still runs at this rate; 0 leaves pacing to vsync alone.
    int targetFrameRate = 60;
};

// An SDL window with an OpenGL 3.3 core context: the game's screen on a desktop. It feeds the mouse and touch
// into the world's event system, keeps world.Screen() at the window's size in pixels and shows each frame.
// The frame loop stays with the app: PumpEvents, world.Frame() (which draws through a GlRenderer made with
// ScreenTarget::Window), SwapBuffers.
class GlWindow {
public:
    // Null, with the reason and what to do in `error`, when there is no display or no OpenGL 3.3; the caller
    // can then run headless.
    static std::unique_ptr<GlWindow> Open(const WindowOptions& options, std::string& error);
    ~GlWindow();
    GlWindow(const GlWindow&) = delete;
    GlWindow& operator=(const GlWindow&) = delete;

    // Handles what the window received since the last call: pointer input goes to the world's EventSystem,
    // a resize updates world.Screen() (the first call sets it). False once the user asked to close the
    // window.
    bool PumpEvents(engine::World& world);
    // Shows the frame drawn since the last swap, then paces to the target frame rate.
    void SwapBuffers();

    int PixelWidth() const;
    int PixelHeight() const;
    bool HasVsync() const { return _vsync; }
    void SetTargetFrameRate(int framesPerSecond) { _targetFrameRate = framesPerSecond; }
    const std::string& RendererName() const { return _rendererName; }

private:
    struct Sdl;
    explicit GlWindow(std::unique_ptr<Sdl> sdl);
    void SyncScreen(engine::World& world);

    std::unique_ptr<Sdl> _sdl;
    PointerInput _pointers;
    bool _vsync = false;
    bool _screenSynced = false;
    int _targetFrameRate = 60;
    std::chrono::steady_clock::time_point _nextFrame{};
    std::string _rendererName;
};

}  // namespace tidepool::render_gl
