/*
 * Checks that the strip behind the banner ad stays invisible until a banner has loaded. The test
 * builds a canvas with an image on it, adds BannerBackground, and looks at the image before and
 * after the simulated load.
 */
#include <gtest/gtest.h>

#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "services/BannerBackground.h"
#include "tests/services/ServicesTestWorld.h"

namespace tidepool::services {
namespace {

TEST(BannerBackground, StaysHiddenUntilTheFirstBannerHasLoaded) {
    testing::ServicesWorld game;
    game.ApplyRemoteAdSettings();
    engine::GameObject& canvas = game.world.MainScene().CreateGameObject("Canvas");
    engine::RectTransform::Of(canvas);
    canvas.AddComponent<engine::Canvas>();
    engine::GameObject& strip =
        game.world.MainScene().CreateGameObject("BannerBackground", &canvas.transform());
    engine::RectTransform::Of(strip).SetSizeDelta({540, 100});
    engine::Image& image = strip.AddComponent<engine::Image>();
    const engine::Color blue{0.1f, 0.2f, 0.8f, 1.f};
    strip.AddComponent<BannerBackground>(image, blue);

    // One frame is enough for the component to set the colour and disable the image; the strip
    // keeps its size of 540 by 100.
    game.world.Frame();
    EXPECT_FALSE(image.IsEnabled());
    EXPECT_EQ(image.GetColor(), blue);
    EXPECT_EQ(engine::RectTransform::Of(strip).SizeDelta(), engine::Vector2(540, 100));
    game.world.RunFor(1.2);  // SDK ready at 0.5 s, banner asked for then, loaded 0.5 s later
    EXPECT_TRUE(image.IsEnabled());
}

}  // namespace
}  // namespace tidepool::services
