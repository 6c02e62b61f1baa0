/*
 * Draws a small scene off screen and gives the result to a test as pixels. The fixture opens an
 * OpenGL context, hands a renderer to the world's render system and keeps a plain pointer to it
 * for screenshots. A test builds its scene, takes a shot and reads the screen back through a PNG
 * file, so the file writing is exercised too. The colour checks return GoogleTest assertion
 * results, which print the colour found when they fail.
 */
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <stb/stb_image.h>

#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "render_gl/GlRenderer.h"
#include "render_gl/OffscreenGl.h"

namespace tidepool::render_gl::testing {

struct Rgb {
    int r = 0, g = 0, b = 0;
};

inline Rgb ToRgb(engine::Color c) {
    // Adding a half before the cast rounds to the nearest value: 0.5 gives 127.5 + 0.5 = 128.
    // Nothing is clamped, so a component above 1 can give more than 255.
    const auto byte = [](float v) { return static_cast<int>(v * 255.f + 0.5f); };
    return {byte(c.r), byte(c.g), byte(c.b)};
}

// A PNG read back with stb_image, addressed the engine's way: screen pixels, origin at the bottom left.
class Picture {
public:
    explicit Picture(const std::string& path) {
        int channels = 0;
        // Asks for 3 channels whatever the file holds, so alpha is dropped. A failed load returns
        // null and leaves _rgb empty, which is what Loaded reports.
        unsigned char* data = stbi_load(path.c_str(), &_width, &_height, &channels, 3);
        if (data) {
            _rgb.assign(data, data + static_cast<size_t>(_width) * static_cast<size_t>(_height) * 3);
            stbi_image_free(data);
        }
    }
    bool Loaded() const { return !_rgb.empty(); }
    int Width() const { return _width; }
    int Height() const { return _height; }
    // The point must lie inside a loaded picture, as the index is not checked. With a height of
    // 480, y = 0 reads row 479, the last in the file.
    Rgb At(int x, int y) const {
        const size_t row = static_cast<size_t>(_height - 1 - y);  // PNG rows run top down
        const size_t i = (row * static_cast<size_t>(_width) + static_cast<size_t>(x)) * 3;
        return {_rgb[i], _rgb[i + 1], _rgb[i + 2]};
    }
    // The casts drop the fraction, so a pixel's centre maps to that pixel: (10.5, 459.5) reads
    // (10, 459).
    Rgb At(engine::Vector2 p) const { return At(static_cast<int>(p.x), static_cast<int>(p.y)); }

private:
    int _width = 0, _height = 0;
    std::vector<uint8_t> _rgb;
};

inline ::testing::AssertionResult Near(Rgb expected, Rgb actual, int tolerance) {
    if (std::abs(expected.r - actual.r) <= tolerance && std::abs(expected.g - actual.g) <= tolerance &&
        std::abs(expected.b - actual.b) <= tolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "expected (" << expected.r << ", " << expected.g << ", " << expected.b << ") +-" << tolerance
           << ", got (" << actual.r << ", " << actual.g << ", " << actual.b << ")";
}

// Mostly one channel, whatever the lighting made of its brightness.
inline ::testing::AssertionResult Dominant(char channel, Rgb c) {
    const int main = channel == 'r' ? c.r : channel == 'g' ? c.g : c.b;
    const int other = channel == 'r'   ? std::max(c.g, c.b)
                      : channel == 'g' ? std::max(c.r, c.b)
                                       : std::max(c.r, c.g);
    // The floor of 60 rejects near-black pixels, and the ratio is strict: for 'r', (120, 60, 0)
    // fails and (121, 60, 0) passes.
    if (main >= 60 && main > 2 * other) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "expected mostly " << channel << ", got (" << c.r << ", " << c.g << ", " << c.b << ")";
}

// A world drawn by a GlRenderer into an offscreen screen, on the virtual clock.
class GlWorldTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        context = OffscreenGl::Create(error);
        ASSERT_TRUE(context) << error;
        auto owned = std::make_unique<GlRenderer>(GlRenderer::Options{});
        // Taken before the move, because ownership then passes to the render system.
        renderer = owned.get();
        world.System<engine::RenderSystem>().SetRenderer(std::move(owned));
    }

    // Runs frames, writes the screen to a PNG named after the test and reads it back.
    Picture Shoot(int frames = 3) {
        world.RunFrames(frames);
        const std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        const std::string path =
            (std::filesystem::temp_directory_path() / ("tidepool_gl_" + name + ".png")).string();
        std::string error;
        // ASSERT_TRUE needs a function returning void, so a failed save is reported here and a
        // picture is still returned.
        EXPECT_TRUE(renderer->SaveScreenshotPng(path, error)) << error;
        Picture picture(path);
        EXPECT_TRUE(picture.Loaded()) << path;
        return picture;
    }

    engine::Camera& MakeCamera(const char* name, engine::Vector3 position, engine::Vector3 euler = {}) {
        engine::GameObject& go = world.MainScene().CreateGameObject(name);
        go.transform().SetPosition(position);
        go.transform().SetEulerAngles(euler);
        return go.AddComponent<engine::Camera>();
    }

    // Declared first: the context must outlive the world, whose renderer holds OpenGL objects.
    std::unique_ptr<OffscreenGl> context;
    engine::World world;
    GlRenderer* renderer = nullptr;
};

}  // namespace tidepool::render_gl::testing
