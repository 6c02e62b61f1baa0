// The test world's input reaches the game as a finger would: UI first, then 3D objects through a camera.
#include <gtest/gtest.h>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/CameraPhysicsRaycaster.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "game/core/InputEventHandler.h"
#include "game/core/LevelManager.h"
#include "game/ui/UIManager.h"
#include "game/ui/panels/GamePanelUI.h"
#include "tests/game/GameTestWorld.h"
#include "tests/game/TestMiniGame.h"

namespace tidepool::testing {
namespace {

TEST(GameTestWorldTest, TapsAndDragsAtWorldPointsReachObjectsSeenThroughTheMiniGamesCamera) {
    GameTestWorld::Options options;
    // Ea is a Toma level, so an order of Ea alone makes the one registered template the level that
    // runs.
    options.miniGames = {TestMiniGameTemplate(core::MiniGameTypes::Toma)};
    options.levelOrder = std::vector<core::LevelIDs>{core::LevelIDs::Ea};
    GameTestWorld game(std::move(options));
    // Safe to dereference only because the constructor has run frames until the first level
    // loaded; before that the result can be null.
    TestMiniGame& miniGame = *RunningTestMiniGame();
    engine::Camera& camera = *miniGame.MiniGameCamera();
    // The template builds its camera without a raycaster, so the test adds the one that lets
    // pointer events find colliders.
    camera.gameObject().AddComponent<engine::CameraPhysicsRaycaster>();
    engine::GameObject& box = game.World().MainScene().CreateGameObject("Box", &miniGame.transform());
    // The box is centred on the point tapped first. The second tap, at x 6, and the end of the
    // drag, at x 3, both lie beside it.
    box.transform().SetPosition({0, 0, 2});
    box.AddComponent<engine::BoxCollider>(engine::Vector3{2, 2, 2});
    auto& handler = box.AddComponent<core::InputEventHandler>();
    std::vector<std::string> heard;
    engine::Subscriptions subs;
    subs += handler.PointerDowned.Subscribe([&](engine::PointerEventData&) { heard.push_back("down"); });
    subs += handler.PointerDragged.Subscribe([&](engine::PointerEventData&) { heard.push_back("drag"); });
    subs += handler.PointerUpped.Subscribe([&](engine::PointerEventData&) { heard.push_back("up"); });
    game.RunFrames(2);

    game.TapWorld({0, 0, 2}, camera);
    EXPECT_EQ(heard, (std::vector<std::string>{"down", "up"}));
    // Emptied so that the miss is judged on its own and not on the first tap's events.
    heard.clear();
    game.TapWorld({6, 0, 2}, camera);
    EXPECT_TRUE(heard.empty()) << "nothing there";
    game.DragWorld({0, 0, 2}, {3, 0, 2}, camera, 4);
    // Stops the test here if events are missing, since front() and back() must not be called on an
    // empty vector.
    ASSERT_GE(heard.size(), 3u);
    EXPECT_EQ(heard.front(), "down");
    // The drag ends off the box, yet the release is still heard there: the object that took the
    // press keeps the pointer until it goes up.
    EXPECT_EQ(heard.back(), "up");
    // Four steps make four moves, each dispatched in its own frame, so none is merged or lost.
    EXPECT_EQ(std::count(heard.begin(), heard.end(), "drag"), 4);
}

// The wall lies behind the restart button from the player's view, so one tap could reach either.
// The tap must restart the level and leave the wall untouched.
TEST(GameTestWorldTest, ThePanelTakesTapsBeforeTheWorld) {
    GameTestWorld::Options options;
    options.miniGames = {TestMiniGameTemplate(core::MiniGameTypes::Toma)};
    options.levelOrder = std::vector<core::LevelIDs>{core::LevelIDs::Ea};
    GameTestWorld game(std::move(options));
    engine::Camera& camera = *RunningTestMiniGame()->MiniGameCamera();
    camera.gameObject().AddComponent<engine::CameraPhysicsRaycaster>();
    // A wall in front of the camera covering the whole view.
    engine::GameObject& wall =
        game.World().MainScene().CreateGameObject("Wall", &RunningTestMiniGame()->transform());
    // Three units along the view direction and turned with the camera, so the wall's broad face
    // stands square to the view.
    wall.transform().SetPosition(camera.transform().Position() + camera.transform().Forward() * 3.f);
    wall.transform().SetRotation(camera.transform().Rotation());
    wall.AddComponent<engine::BoxCollider>(engine::Vector3{50, 50, 0.1f});
    int wallTaps = 0;
    engine::Subscription tap = wall.AddComponent<core::InputEventHandler>().PointerDowned.Subscribe(
        [&](engine::PointerEventData&) { ++wallTaps; });
    int restarts = 0;
    engine::Subscription restarted = core::LevelManager::LevelRestarted.Subscribe([&] { ++restarts; });
    game.RunFrames(2);
    auto& panel = *ui::UIManager::Instance()->GetPanelUI<ui::GamePanelUI>(ui::PanelTypes::GamePanel);
    game.Tap(*panel.transform().Find("Menu/RestartButton")->gameObject().GetComponent<engine::Button>());
    // Shows that the tap really arrived; without this, the zero below would also hold for a tap
    // that missed everything.
    EXPECT_EQ(restarts, 1);
    EXPECT_EQ(wallTaps, 0);
}

}  // namespace
}  // namespace tidepool::testing
