/*
 * Opens a desktop window with an OpenGL context, turns queued SDL events into pointer and screen
 * updates for a world, and paces the buffer swaps. Open does the steps that can fail and hands the
 * finished handles to the private constructor. PumpEvents then drains the queue, and SwapBuffers
 * shows the drawn frame and times the next. SyncScreen gives one reading of the sizes to both the
 * pointer conversion and the world, so that input and drawing agree on pixels.
 */
#include "render_gl/GlWindow.h"

#include <SDL.h>

#include <string>
#include <thread>

#include "engine/core/World.h"
#include "engine/input/EventSystem.h"
#include "render_gl/GlHeaders.h"

namespace tidepool::render_gl {

// Owns the SDL handles. Create it only after SDL_INIT_VIDEO succeeded, since its destructor gives
// that reference back; either handle may still be null, so a half-finished Open cleans up by
// dropping it.
struct GlWindow::Sdl {
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;

    // The context goes before its window, and the video subsystem last, since both depend on it.
    ~Sdl() {
        if (context) SDL_GL_DeleteContext(context);
        if (window) SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
};

std::unique_ptr<GlWindow> GlWindow::Open(const WindowOptions& options, std::string& error) {
    // A touch must not also arrive as a mouse click, nor a click as a touch: each reaches us once.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    // SDL falls back to drivers that draw where nobody sees (offscreen, dummy); a window must be a real one,
    // and headless drawing is OffscreenGl's. SDL_VIDEODRIVER in the environment still overrides this.
    std::string drivers;
    // Keeps SDL's own order of preference: x11, offscreen, wayland becomes "x11,wayland".
    for (int i = 0; i < SDL_GetNumVideoDrivers(); ++i) {
        const std::string name = SDL_GetVideoDriver(i);
        if (name != "offscreen" && name != "dummy") drivers += (drivers.empty() ? "" : ",") + name;
    }
    // Must come before SDL_InitSubSystem, which picks the driver.
    SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, drivers.c_str(), SDL_HINT_DEFAULT);
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = std::string("no display for a window (SDL: ") + SDL_GetError() +
                "); run headless, or under a virtual display with xvfb-run";
        return nullptr;
    }
    // From here on every early return destroys this, undoing the initialisation and whatever was
    // created; the error text is copied out before that.
    auto sdl = std::make_unique<Sdl>();
    // SDL reads these attributes when it creates the window and context, so they must be set
    // first.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.resizable) flags |= SDL_WINDOW_RESIZABLE;
    flags |= options.visible ? static_cast<Uint32>(SDL_WINDOW_SHOWN) : static_cast<Uint32>(SDL_WINDOW_HIDDEN);
    sdl->window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                   options.width, options.height, flags);
    if (!sdl->window) {
        error = std::string("cannot open an OpenGL window (SDL: ") + SDL_GetError() + "); run headless";
        return nullptr;
    }
    sdl->context = SDL_GL_CreateContext(sdl->window);
    if (!sdl->context) {
        error = std::string("no OpenGL 3.3 core context for the window (SDL: ") + SDL_GetError() +
                "); install Mesa (libgl1-mesa-dri) or run headless";
        return nullptr;
    }
    std::unique_ptr<GlWindow> window(new GlWindow(std::move(sdl)));
    // True only when vsync was both asked for and accepted by the driver; SwapBuffers relies on it
    // to tell a wait for the display from a slow swap.
    window->_vsync = options.vsync && SDL_GL_SetSwapInterval(1) == 0;
    if (!options.vsync) SDL_GL_SetSwapInterval(0);
    window->_targetFrameRate = options.targetFrameRate;
    return window;
}

// Needs the context current on this thread, as SDL_GL_CreateContext leaves it; glGetString may
// return null, which std::string cannot take.
GlWindow::GlWindow(std::unique_ptr<Sdl> sdl) : _sdl(std::move(sdl)) {
    const auto* name = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    _rendererName = name ? name : "unknown";
}

// Defined here, where Sdl is a complete type, because unique_ptr must be able to delete it.
GlWindow::~GlWindow() = default;

// Asks SDL afresh, so after a resize it can differ from world.Screen() until PumpEvents handles
// the event.
int GlWindow::PixelWidth() const {
    int width = 0, height = 0;
    SDL_GL_GetDrawableSize(_sdl->window, &width, &height);
    return width;
}

int GlWindow::PixelHeight() const {
    int width = 0, height = 0;
    SDL_GL_GetDrawableSize(_sdl->window, &width, &height);
    return height;
}

// On a high-density display the two sizes differ, such as a 540 x 960 window with 1080 x 1920
// pixels: mouse positions use the first, the world's screen the second.
void GlWindow::SyncScreen(engine::World& world) {
    int windowWidth = 0, windowHeight = 0, pixelWidth = 0, pixelHeight = 0;
    SDL_GetWindowSize(_sdl->window, &windowWidth, &windowHeight);
    SDL_GL_GetDrawableSize(_sdl->window, &pixelWidth, &pixelHeight);
    _pointers.SetWindowSize({windowWidth, windowHeight}, {pixelWidth, pixelHeight});
    engine::ScreenInfo& screen = world.Screen();
    screen.width = pixelWidth;
    screen.height = pixelHeight;
    float dpi = 0;
    // When SDL knows no density, the world keeps the dpi it had.
    if (SDL_GetDisplayDPI(SDL_GetWindowDisplayIndex(_sdl->window), &dpi, nullptr, nullptr) == 0 && dpi > 0)
        screen.dpi = dpi;
    _screenSynced = true;
}

bool GlWindow::PumpEvents(engine::World& world) {
    // Done before polling so that the first pointer events are scaled by the real window size.
    if (!_screenSynced) SyncScreen(world);
    engine::EventSystem& events = world.System<engine::EventSystem>();
    // Local to the call: only the call that meets SDL_QUIT returns false, after draining the rest
    // of the queue, so the caller must act on it at once.
    bool open = true;
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        switch (event.type) {
            case SDL_QUIT:
                open = false;
                break;
            case SDL_WINDOWEVENT:
                // A move to another display can change the density without a resize. On focus loss
                // the release may never arrive here, so held pointers are cancelled.
                if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
                    event.window.event == SDL_WINDOWEVENT_DISPLAY_CHANGED)
                    SyncScreen(world);
                else if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST)
                    _pointers.CancelAll(events);
                break;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP:
                if (event.button.which != SDL_TOUCH_MOUSEID && event.button.button == SDL_BUTTON_LEFT)
                    _pointers.MouseButton(
                        event.type == SDL_MOUSEBUTTONDOWN,
                        {static_cast<float>(event.button.x), static_cast<float>(event.button.y)}, events);
                break;
            case SDL_MOUSEMOTION:
                if (event.motion.which != SDL_TOUCH_MOUSEID)
                    _pointers.MouseMove(
                        {static_cast<float>(event.motion.x), static_cast<float>(event.motion.y)}, events);
                break;
            case SDL_FINGERDOWN:
            case SDL_FINGERMOTION:
            case SDL_FINGERUP: {
                const PointerInput::FingerPhase phase =
                    event.type == SDL_FINGERDOWN ? PointerInput::FingerPhase::Down
                    : event.type == SDL_FINGERUP ? PointerInput::FingerPhase::Up
                                                 : PointerInput::FingerPhase::Move;
                _pointers.Finger(phase, event.tfinger.fingerId, {event.tfinger.x, event.tfinger.y}, events);
                break;
            }
            default:
                break;
        }
    }
    return open;
}

void GlWindow::SwapBuffers() {
    const auto before = std::chrono::steady_clock::now();
    SDL_GL_SwapWindow(_sdl->window);
    if (_targetFrameRate <= 0) return;
    // At 60 frames per second this is about 16.7 ms, which makes the vsync threshold below about
    // 4.2 ms.
    const auto period = std::chrono::duration_cast<std::chrono::steady_clock::duration>(
        std::chrono::duration<double>(1.0 / _targetFrameRate));
    const auto now = std::chrono::steady_clock::now();
    // A swap that waited a good part of a frame was held for the display's refresh: vsync paces, and sleeping
    // as well would miss the next refresh. Otherwise (no vsync, a virtual display) deadlines step by whole
    // frames so the rate holds on average, and a frame that ran long starts a new schedule rather than a
    // burst of catch-up frames.
    if (_vsync && now - before > period / 4) {
        _nextFrame = now;
        return;
    }
    // With a last deadline of 100 ms and a 16.7 ms period, a frame done at 105 waits until 116.7;
    // one done at 120 has missed that and waits until 136.7.
    _nextFrame = now > _nextFrame + period ? now + period : _nextFrame + period;
    if (_nextFrame > now) std::this_thread::sleep_until(_nextFrame);
}

}  // namespace tidepool::render_gl
