// The game's own screenshot of a Crossy Sharks level, taken in a window under a virtual display by the
// tidepool_screenshot_under_xvfb test (tests/app/ScreenshotRun.cmake), held against the same run replayed
// here on the virtual clock: the same seed and the same bots give the same game, so the replay knows where
// every object and the level text are at the shot's frame, and the engine's camera maths says where they
// must be in the picture.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app/tidepool/AppOptions.h"
#include "app/tidepool/TidepoolGame.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/core/MiniGameSystemManager.h"
#include "game/minigames/crossy_sharks/CrossySharkMiniGameManager.h"
#include "game/ui/UIManager.h"
#include "game/ui/panels/GamePanelUI.h"
#include "tests/render_gl/GlTestSupport.h"

namespace tidepool::app::testing {
namespace {

using render_gl::testing::Picture;
using render_gl::testing::Rgb;

// One object of the level as the camera sees it: a screen point on it and the colours of all its parts.
struct Probe {
    std::string name;
    engine::Vector2 screen{0};
    std::vector<engine::Color> colors;
};

// What the replay knows about the shot's frame.
struct Layout {
    long frame = 0;
    int screenWidth = 0, screenHeight = 0;
    std::vector<Probe> probes;
    engine::Rect levelTextRect;
    engine::Color levelTextColor;
    std::string levelText;
};

// The material's colour under some light: the pixel is the colour times a brightness between a shadowed
// side and an over-lit one (clamped at white, as the screen clamps it), and little else.
bool LitShadeOf(Rgb pixel, engine::Color material) {
    const float c[3] = {material.r * 255.f, material.g * 255.f, material.b * 255.f};
    const float p[3] = {float(pixel.r), float(pixel.g), float(pixel.b)};
    for (float k = 0.25f; k <= 2.f; k += 0.05f) {
        float worst = 0;
        for (int i = 0; i < 3; ++i) worst = std::max(worst, std::abs(p[i] - std::min(255.f, k * c[i])));
        if (worst <= 24) return true;
    }
    return false;
}

bool NearColor(Rgb pixel, engine::Color color, int tolerance) {
    const Rgb c = render_gl::testing::ToRgb(color);
    return std::abs(pixel.r - c.r) <= tolerance && std::abs(pixel.g - c.g) <= tolerance &&
           std::abs(pixel.b - c.b) <= tolerance;
}

// A point on the object's largest part, and the colours of every part.
Probe ProbeOf(engine::GameObject& object, const engine::Camera& camera) {
    Probe probe{object.Name(), {}, {}};
    float largest = -1;
    for (engine::MeshRenderer* part : object.GetComponentsInChildren<engine::MeshRenderer>()) {
        probe.colors.push_back(part->GetColor());
        const engine::Bounds bounds = part->WorldBounds();
        const engine::Vector3 size = bounds.Size();
        if (const float volume = size.x * size.y * size.z + size.x * size.z; volume > largest) {
            largest = volume;
            probe.screen = engine::Vector2(camera.WorldToScreenPoint(bounds.center));
        }
    }
    return probe;
}

Layout ReplayLayout(long frames) {
    AppOptions options;
    options.headless = true;
    options.autoplay = true;
    options.play = core::LevelIDs::Aa;
    options.frames = frames;
    std::ostringstream out, err;
    TidepoolGame game(options, out, err);
    Layout layout;
    game.SetLastFrameObserver([&](engine::World& world) {
        layout.frame = world.Time().FrameCount();
        layout.screenWidth = world.Screen().width;
        layout.screenHeight = world.Screen().height;
        auto* crossy = dynamic_cast<minigames::crossy_sharks::CrossySharkMiniGameManager*>(
            core::MiniGameSystemManager::CurrentMiniGameManager());
        if (!crossy) return;
        const engine::Camera& camera = *crossy->MiniGameCamera();
        engine::Transform& root = crossy->transform();
        layout.probes.push_back(ProbeOf(root.Find("Dock")->gameObject(), camera));
        // The layout's swimmers and sharks, wherever the game has them now.
        for (engine::Transform* child : root.Children())
            for (engine::Transform* object : child->Children()) {
                const std::string& name = object->gameObject().Name();
                if (object->gameObject().ActiveInHierarchy() &&
                    (name.starts_with("Swimmer ") || name.starts_with("Shark ")))
                    layout.probes.push_back(ProbeOf(object->gameObject(), camera));
            }
        auto* panel = ui::UIManager::Instance()->GetPanelUI<ui::GamePanelUI>(ui::PanelTypes::GamePanel);
        if (!panel) return;
        engine::Transform* text = panel->transform().Find("Menu/LevelText");
        if (!text) return;
        layout.levelTextRect = text->gameObject().GetComponent<engine::RectTransform>()->ScreenRect();
        const auto* label = text->gameObject().GetComponent<engine::Text>();
        layout.levelTextColor = label->GetColor();
        layout.levelText = label->GetText();
    });
    const std::atomic<bool> stop{false};
    game.Run(stop);
    return layout;
}

class CrossySharksScreenshot : public ::testing::Test {
protected:
    void SetUp() override {
        const char* path = std::getenv("TIDEPOOL_SCREENSHOT");
        const char* frames = std::getenv("TIDEPOOL_SCREENSHOT_FRAMES");
        if (!path || !frames)
            GTEST_SKIP() << "runs in tidepool_screenshot_under_xvfb, on the game's own shot";
        picture = std::make_unique<Picture>(path);
        ASSERT_TRUE(picture->Loaded()) << path;
        layout = ReplayLayout(std::atol(frames));
        ASSERT_EQ(layout.frame, std::atol(frames)) << "the replay ended early";
    }

    // Whether any pixel within two of the point is a lit shade of one of the colours.
    bool ShowsOneOf(engine::Vector2 at, const std::vector<engine::Color>& colors) const {
        for (int dy = -2; dy <= 2; ++dy)
            for (int dx = -2; dx <= 2; ++dx) {
                const int x = static_cast<int>(at.x) + dx, y = static_cast<int>(at.y) + dy;
                if (x < 0 || y < 0 || x >= picture->Width() || y >= picture->Height()) continue;
                for (const engine::Color& color : colors)
                    if (LitShadeOf(picture->At(x, y), color)) return true;
            }
        return false;
    }

    std::unique_ptr<Picture> picture;
    Layout layout;
};

TEST_F(CrossySharksScreenshot, ShowsTheLevelTextAndTheObjectsWhereTheCameraPutsThem) {
    ASSERT_EQ(picture->Width(), layout.screenWidth);
    ASSERT_EQ(picture->Height(), layout.screenHeight);

    // Not a blank or one-colour picture: the sky, the water, the sand, the dock and the characters.
    std::set<int> shades;
    for (int y = 0; y < picture->Height(); y += 4)
        for (int x = 0; x < picture->Width(); x += 4) {
            const Rgb c = picture->At(x, y);
            shades.insert((c.r / 16) << 8 | (c.g / 16) << 4 | (c.b / 16));
        }
    EXPECT_GE(shades.size(), 30u);

    // The dock, every swimmer and every shark in view show their own colours where the camera puts them.
    ASSERT_GE(layout.probes.size(), 1u + 5u + 4u);
    int inView = 0;
    for (const Probe& probe : layout.probes) {
        const engine::Vector2 p = probe.screen;
        if (p.x < 0 || p.y < 0 || p.x >= picture->Width() || p.y >= picture->Height()) continue;
        ++inView;
        const Rgb seen = picture->At(p);
        EXPECT_TRUE(ShowsOneOf(p, probe.colors)) << probe.name << " at (" << p.x << ", " << p.y << ") shows ("
                                                 << seen.r << ", " << seen.g << ", " << seen.b << ")";
    }
    EXPECT_GE(inView, 5);  // the dock, the swimmer on its way and three sharks at least

    // The game panel's level text: text-coloured pixels centred in its rect, as wide as a short line.
    EXPECT_EQ(layout.levelText, "Level 1");
    const engine::Rect r = layout.levelTextRect;
    ASSERT_GT(r.width, 0);
    int count = 0, left = picture->Width(), right = -1;
    for (int y = static_cast<int>(r.y); y < static_cast<int>(r.y + r.height); ++y)
        for (int x = static_cast<int>(r.x); x < static_cast<int>(r.x + r.width); ++x)
            if (NearColor(picture->At(x, y), layout.levelTextColor, 40)) {
                ++count;
                left = std::min(left, x);
                right = std::max(right, x);
            }
    EXPECT_GE(count, 400);
    EXPECT_NEAR((left + right) / 2.f, r.Center().x, 20);
    EXPECT_GT(right - left, 80);
    EXPECT_LT(right - left, r.width - 100);
}

}  // namespace
}  // namespace tidepool::app::testing
