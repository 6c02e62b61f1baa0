// --screenshot-at level-end as the executable runs it: a level played by the bots, drawn offscreen, and the
// shot taken once the level-end popup has opened, with the run ending there.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <sstream>

#include "app/tidepool/AppOptions.h"
#include "app/tidepool/TidepoolGame.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/ui/UIManager.h"
#include "game/ui/popups/LevelEndPopupUI.h"
#include "tests/render_gl/GlTestSupport.h"
#include "tests/sdk/SdkTestSupport.h"

namespace tidepool::app::testing {
namespace {

using render_gl::testing::Near;
using render_gl::testing::Picture;
using render_gl::testing::ToRgb;

TEST(LevelEndScreenshot, ShowsThePopupAtRestAndEndsTheRun) {
    const sdk::testing::TempFolder folder;
    const std::filesystem::path path = folder.Path() / "level_end.png";
    AppOptions options;
    options.headless = true;
    options.autoplay = true;
    options.play = core::LevelIDs::Aa;
    options.frames = 60 * 60;
    options.screenshot = path;
    options.screenshotAt = AppOptions::ScreenshotMoment::LevelEnd;
    std::ostringstream out, err;
    TidepoolGame game(options, out, err);

    bool popupOpen = false;
    engine::Rect panel, button;
    engine::Color panelColor, buttonColor, labelColor;
    game.SetLastFrameObserver([&](engine::World&) {
        popupOpen = ui::UIManager::ActivePopupType() == ui::PopupTypes::LevelEndPopup;
        auto* popup =
            ui::UIManager::Instance()->GetPopupUI<ui::LevelEndPopupUI>(ui::PopupTypes::LevelEndPopup);
        ASSERT_NE(popup, nullptr);
        engine::Transform* panelObject = popup->transform().Find("Panel");
        engine::Transform* buttonObject = popup->transform().Find("Panel/NextLevelButton");
        ASSERT_TRUE(panelObject && buttonObject);
        panel = panelObject->gameObject().GetComponent<engine::RectTransform>()->ScreenRect();
        button = buttonObject->gameObject().GetComponent<engine::RectTransform>()->ScreenRect();
        panelColor = panelObject->gameObject().GetComponent<engine::Image>()->GetColor();
        buttonColor = buttonObject->gameObject().GetComponent<engine::Image>()->GetColor();
        engine::Transform* label = buttonObject->Find("Label");
        ASSERT_NE(label, nullptr);
        labelColor = label->gameObject().GetComponent<engine::Text>()->GetColor();
    });
    const std::atomic<bool> stop{false};
    ASSERT_EQ(game.Run(stop), 0) << err.str();
    EXPECT_NE(out.str().find("won"), std::string::npos) << out.str();
    EXPECT_NE(out.str().find("screenshot of frame"), std::string::npos) << out.str();
    EXPECT_TRUE(popupOpen);

    const Picture picture(path.string());
    ASSERT_TRUE(picture.Loaded());
    EXPECT_EQ(picture.Width(), 540);
    EXPECT_EQ(picture.Height(), 960);
    // The popup at its full size (the opening grows it from 0.6): its frame beside the button, and the
    // button, where their rects are.
    EXPECT_GT(panel.width, 0.8f * 540);
    EXPECT_TRUE(Near(ToRgb(panelColor), picture.At(engine::Vector2{panel.x + 20, button.Center().y}), 12));
    EXPECT_TRUE(Near(ToRgb(buttonColor), picture.At(button.Center()), 30));
    // The label's strokes over the button, centred on it (not half a button low, over the white panel).
    // Inside the rounded corners and the antialiased edges, where only the label is white.
    const int inset = 30;
    int strokes = 0, left = picture.Width(), right = -1;
    float sumY = 0;
    for (int y = static_cast<int>(button.y) + 4; y < static_cast<int>(button.y + button.height) - 4; ++y)
        for (int x = static_cast<int>(button.x) + inset;
             x < static_cast<int>(button.x + button.width) - inset; ++x)
            if (Near(ToRgb(labelColor), picture.At(x, y), 40)) {
                ++strokes;
                sumY += static_cast<float>(y);
                left = std::min(left, x);
                right = std::max(right, x);
            }
    ASSERT_GE(strokes, 200);
    EXPECT_NEAR((left + right) / 2.f, button.Center().x, 8);
    EXPECT_NEAR(sumY / static_cast<float>(strokes), button.Center().y, 12);
}

}  // namespace
}  // namespace tidepool::app::testing
