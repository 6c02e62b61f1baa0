// render_preview [--headless] [--screenshot FILE.png] [--frames N]
//
// Draws the demo scene through the OpenGL renderer. In a window (the default, when there is a display) it
// runs on the real clock at 60 frames a second until closed, the mouse working the button; --headless (or no
// display) draws offscreen on the virtual clock. --screenshot writes the screen after N frames (default 60)
// and exits; headless runs print what a frame cost.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "app/render_preview/DemoScene.h"
#include "engine/core/World.h"
#include "engine/render/RenderSystem.h"
#include "render_gl/GlError.h"
#include "render_gl/GlRenderer.h"
#include "render_gl/GlWindow.h"
#include "render_gl/OffscreenGl.h"

namespace {

using namespace tidepool;

struct Arguments {
    bool headless = false;
    std::string screenshot;
    int frames = 60;
};

bool Parse(int argc, char** argv, Arguments& out) {
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--headless") {
            out.headless = true;
        } else if (arg == "--screenshot" && i + 1 < argc) {
            out.screenshot = argv[++i];
        } else if (arg == "--frames" && i + 1 < argc) {
            out.frames = std::atoi(argv[++i]);
            if (out.frames < 1) return false;
        } else {
            return false;
        }
    }
    return true;
}

bool Screenshot(render_gl::GlRenderer& renderer, const std::string& path) {
    std::string error;
    if (!renderer.SaveScreenshotPng(path, error)) {
        std::fprintf(stderr, "render_preview: %s\n", error.c_str());
        return false;
    }
    std::printf("render_preview: wrote %s\n", path.c_str());
    return true;
}

render_gl::GlRenderer& Install(engine::World& world, render_gl::GlRenderer::ScreenTarget target) {
    auto renderer = std::make_unique<render_gl::GlRenderer>(render_gl::GlRenderer::Options{target, {}});
    render_gl::GlRenderer& ref = *renderer;
    world.System<engine::RenderSystem>().SetRenderer(std::move(renderer));
    return ref;
}

int RunWindow(render_gl::GlWindow& window, const Arguments& args) {
    // A screenshot run stays on the virtual clock so the picture is the same every time.
    engine::World world(args.screenshot.empty()
                            ? std::unique_ptr<engine::Clock>(std::make_unique<engine::RealClock>())
                            : std::make_unique<engine::VirtualClock>());
    window.PumpEvents(world);
    render_gl::GlRenderer& renderer = Install(world, render_gl::GlRenderer::ScreenTarget::Window);
    app::BuildDemoScene(world);
    std::printf("render_preview: window %d x %d on %s%s\n", window.PixelWidth(), window.PixelHeight(),
                window.RendererName().c_str(), window.HasVsync() ? ", vsync" : "");
    for (int frame = 1; window.PumpEvents(world); ++frame) {
        world.Frame();
        if (!args.screenshot.empty() && frame == args.frames)
            return Screenshot(renderer, args.screenshot) ? 0 : 1;
        window.SwapBuffers();
    }
    return 0;
}

int RunHeadless(const Arguments& args) {
    std::string error;
    const std::unique_ptr<render_gl::OffscreenGl> context = render_gl::OffscreenGl::Create(error);
    if (!context) {
        std::fprintf(stderr, "render_preview: %s\n", error.c_str());
        return 2;
    }
    engine::World world;
    render_gl::GlRenderer& renderer = Install(world, render_gl::GlRenderer::ScreenTarget::Offscreen);
    app::BuildDemoScene(world);
    // Each frame waits for the drawing to finish, so the times are what a frame of this scene costs.
    std::vector<double> milliseconds;
    milliseconds.reserve(static_cast<size_t>(args.frames));
    for (int frame = 0; frame < args.frames; ++frame) {
        const auto start = std::chrono::steady_clock::now();
        world.Frame();
        renderer.Finish();
        milliseconds.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    // The first frame pays for shader compilation and buffer growth; the rest are the steady state.
    std::vector<double> steady(milliseconds.begin() + (milliseconds.size() > 1 ? 1 : 0), milliseconds.end());
    std::sort(steady.begin(), steady.end());
    double sum = 0;
    for (const double ms : steady) sum += ms;
    const engine::ScreenInfo& screen = world.Screen();
    const render_gl::GlRenderer::FrameStats& stats = renderer.LastFrameStats();
    std::printf(
        "render_preview: %d frames at %d x %d on %s: first %.2f ms, then mean %.2f ms, median %.2f ms, "
        "max %.2f ms per frame; %d cameras, %d meshes drawn, %d culled, %d draw calls\n",
        args.frames, screen.width, screen.height, context->RendererName().c_str(), milliseconds.front(),
        steady.empty() ? 0 : sum / static_cast<double>(steady.size()),
        steady.empty() ? 0 : steady[steady.size() / 2], steady.empty() ? 0 : steady.back(), stats.cameras,
        stats.meshesDrawn, stats.meshesCulled, stats.drawCalls);
    if (!args.screenshot.empty()) return Screenshot(renderer, args.screenshot) ? 0 : 1;
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    Arguments args;
    if (!Parse(argc, argv, args)) {
        std::fprintf(stderr, "usage: render_preview [--headless] [--screenshot FILE.png] [--frames N]\n");
        return 64;
    }
    try {
        if (!args.headless) {
            std::string error;
            render_gl::WindowOptions options;
            options.title = "Tidepool render preview";
            if (const std::unique_ptr<render_gl::GlWindow> window = render_gl::GlWindow::Open(options, error))
                return RunWindow(*window, args);
            std::fprintf(stderr, "render_preview: %s; drawing headless instead\n", error.c_str());
        }
        return RunHeadless(args);
    } catch (const render_gl::GlError& e) {
        std::fprintf(stderr, "render_preview: %s\n", e.what());
        return 2;
    }
}
