#include "render_gl/GlWindow.h"

#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>

#include "engine/input/EventSystem.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "render_gl/GlRenderer.h"

namespace tidepool::render_gl {
namespace {

// Needs a display: without one these tests skip, unless TIDEPOOL_EXPECT_DISPLAY is set (the CTest entry that
// runs them under xvfb-run sets it), where a missing window is a failure.
class GlWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        WindowOptions options;
        options.width = 270;
        options.height = 480;
        options.targetFrameRate = 0;
        window = GlWindow::Open(options, error);
        if (!window) {
            if (std::getenv("TIDEPOOL_EXPECT_DISPLAY")) FAIL() << error;
            GTEST_SKIP() << error;
        }
    }
    void TearDown() override {
        world.reset();  // the renderer's OpenGL objects go before the window's context
        window.reset();
    }

    std::unique_ptr<GlWindow> window;
    std::unique_ptr<engine::World> world = std::make_unique<engine::World>();
};

// The window sets the screen size, draws through the renderer into its own framebuffer, follows a resize and
// turns SDL's mouse events (top-left origin) into pointer events (bottom-left origin).
TEST_F(GlWindowTest, DrawsFollowsResizesAndFeedsThePointer) {
    ASSERT_TRUE(window->PumpEvents(*world));
    EXPECT_EQ(270, world->Screen().width);
    EXPECT_EQ(480, world->Screen().height);

    world->System<engine::RenderSystem>().SetRenderer(
        std::make_unique<GlRenderer>(GlRenderer::Options{GlRenderer::ScreenTarget::Window, {}}));
    auto& renderer = static_cast<GlRenderer&>(world->System<engine::RenderSystem>().GetRenderer());
    engine::GameObject& go = world->MainScene().CreateGameObject("Camera");
    engine::Camera& camera = go.AddComponent<engine::Camera>();
    camera.SetClearFlags(engine::CameraClearFlags::SolidColor);
    camera.SetBackgroundColor({0, 0, 1, 1});
    camera.SetViewportRect({0, 0, 1, 0.5f});  // the bottom half: a flipped picture would show at the top
    world->Frame();
    std::vector<uint8_t> rgba;
    int width = 0, height = 0;
    renderer.ReadScreen(rgba, width, height);
    ASSERT_EQ(270, width);
    ASSERT_EQ(480, height);
    const auto pixel = [&](int x, int y) {
        return &rgba[(static_cast<size_t>(y) * 270 + static_cast<size_t>(x)) * 4];
    };
    EXPECT_EQ(255, pixel(135, 100)[2]);
    EXPECT_EQ(0, pixel(135, 400)[2]) << "the top half was cleared black";
    window->SwapBuffers();

    // SDL delivers the mouse in window coordinates, origin top left.
    SDL_Event event{};
    event.type = SDL_MOUSEBUTTONDOWN;
    event.button.button = SDL_BUTTON_LEFT;
    event.button.x = 10;
    event.button.y = 20;
    ASSERT_EQ(1, SDL_PushEvent(&event));
    ASSERT_TRUE(window->PumpEvents(*world));
    world->Frame();
    const engine::Input& input = engine::Input::Of(*world);
    ASSERT_EQ(1, input.TouchCount());
    EXPECT_EQ((engine::Vector2{10.5f, 459.5f}), input.GetTouch(0).position);

    SDL_SetWindowSize(SDL_GL_GetCurrentWindow(), 300, 500);
    for (int i = 0; i < 200 && world->Screen().width != 300; ++i) {
        SDL_Delay(10);  // the X server answers in its own time
        window->PumpEvents(*world);
    }
    EXPECT_EQ(300, world->Screen().width);
    EXPECT_EQ(500, world->Screen().height);

    event = {};
    event.type = SDL_QUIT;
    ASSERT_EQ(1, SDL_PushEvent(&event));
    EXPECT_FALSE(window->PumpEvents(*world));
}

}  // namespace
}  // namespace tidepool::render_gl
