// The tutorial hand: delayed showings, the configured gate, loops and hiding.
#include <gtest/gtest.h>

#include "engine/animation/Animator.h"
#include "engine/render/Camera.h"
#include "engine/ui/RectTransform.h"
#include "game/core/EasyTutorialHandler.h"
#include "game/core/GameConfig.h"
#include "game/ui/UIManager.h"
#include "game/ui/overlays/TutorialHandOverlayUI.h"
#include "tests/game/GameTestWorld.h"
#include "tests/game/TestMiniGame.h"

namespace tidepool::testing {
namespace {

using core::EasyTutorialHandler;
using core::HandActionTypes;
using core::LoopTypes;

// Each test gets a fresh world with one running mini-game, two marker objects for the ends of the
// hand's path, a handler on the mini-game and the overlay that draws the hand.
class TutorialTest : public ::testing::Test {
protected:
    // The world has to be built first: its start-up creates the running mini-game and the UI
    // manager that the rest of the constructor reads.
    TutorialTest() {
        GameTestWorld::Options options;
        options.miniGames = {TestMiniGameTemplate(core::MiniGameTypes::Toma)};
        options.levelOrder = std::vector<core::LevelIDs>{core::LevelIDs::Ea};
        game = std::make_unique<GameTestWorld>(std::move(options));
        TestMiniGame& miniGame = *RunningTestMiniGame();
        camera = miniGame.MiniGameCamera();
        engine::Scene& scene = game->World().MainScene();
        // The markers are children of the mini-game, so they belong to the same hierarchy as the
        // handler that points the hand at them.
        from = &scene.CreateGameObject("From", &miniGame.transform());
        to = &scene.CreateGameObject("To", &miniGame.transform());
        from->transform().SetPosition({-2, 0, 0});
        to->transform().SetPosition({2, 0, 1});
        handler = &miniGame.gameObject().AddComponent<EasyTutorialHandler>();
        hand = ui::UIManager::Instance()->GetOverlayUI<ui::TutorialHandOverlayUI>(
            ui::OverlayTypes::TutorialHandOverlayUI);
    }

    // Replaces the whole phase list with a single entry, so index 0 is the only valid phase
    // afterwards. The phase holds the marker objects, not their positions, which is why moving a
    // marker later can change a showing. The time is the length of one movement, without delays or
    // pauses.
    void Phase(HandActionTypes action, LoopTypes loop, float time = 0.5f) {
        EasyTutorialHandler::HandMovementDataWithTransforms phase;
        phase.RenderingCamera = camera;
        phase.HandActionType = action;
        phase.FromObject = from;
        phase.ToObject = to;
        phase.LoopType = loop;
        phase.Time = time;
        handler->SetTutorialPhases({phase});
    }
    // Where the hand sits for a world point: the viewport point times the overlay's size.
    engine::Vector2 HandAt(const engine::GameObject& object) const {
        // Computed from where the object is now, so a test that moves a marker must take the old
        // point beforehand. On an overlay of 1080 by 1920, for example, the viewport point (0.5,
        // 0.25) gives (540, 480).
        const engine::Vector2 size = hand->GetComponent<engine::RectTransform>()->Size();
        return engine::Vector2(camera->WorldToViewportPoint(object.transform().Position())) * size;
    }
    // Allows half a unit on each axis for rounding. The result carries both points, so a failure
    // prints where the hand really was.
    static ::testing::AssertionResult Near(engine::Vector2 a, engine::Vector2 b) {
        if (std::abs(a.x - b.x) <= 0.5f && std::abs(a.y - b.y) <= 0.5f) return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure()
               << "(" << a.x << ", " << a.y << ") is not (" << b.x << ", " << b.y << ")";
    }
    std::string Pose() const {
        return std::string(hand->transform()
                               .Find("Hand")
                               ->gameObject()
                               .GetComponent<engine::Animator>()
                               ->GetCurrentAnimatorStateInfo(0)
                               .name);
    }

    // Owns the world in which all the objects behind the raw pointers below live, so those are
    // valid only as long as this is.
    std::unique_ptr<GameTestWorld> game;
    engine::Camera* camera = nullptr;
    engine::GameObject* from = nullptr;
    engine::GameObject* to = nullptr;
    EasyTutorialHandler* handler = nullptr;
    ui::TutorialHandOverlayUI* hand = nullptr;
};

TEST_F(TutorialTest, FinishBeforeTheDelayEndsMeansTheHandNeverShows) {
    Phase(HandActionTypes::Click, LoopTypes::None);
    handler->ShowTutorial(0, 2.f);
    // Stops 0.5 s short of the 2 s delay. The second run goes to 3.5 s, well past the moment when
    // a showing left pending would have appeared.
    game->RunFor(1.5);
    handler->Finish();
    game->RunFor(2.0);
    EXPECT_FALSE(hand->IsHandShown());
}

TEST_F(TutorialTest, AShowingMovesOnceFromStartToEnd) {
    Phase(HandActionTypes::Click, LoopTypes::None, 0.5f);
    handler->ShowTutorial(0, 1.f);
    // The delay ends at 1 s and the movement at 1.5 s. The checks fall at 0.9 s (hidden), 1.05 s
    // (shown), 1.65 s (arrived) and 2.65 s (still there).
    game->RunFor(0.9);
    EXPECT_FALSE(hand->IsHandShown());
    game->RunFor(0.15);
    ASSERT_TRUE(hand->IsHandShown());
    game->RunFor(0.6);
    EXPECT_TRUE(Near(hand->HandPosition(), HandAt(*to)));
    game->RunFor(1.0);
    EXPECT_TRUE(Near(hand->HandPosition(), HandAt(*to))) << "no loop: it stays at the end";
    EXPECT_EQ(Pose(), "Click");
}

TEST_F(TutorialTest, CustomCameraTakesThePositionsAtTheCallAndTheDelayedShowingAtItsEnd) {
    Phase(HandActionTypes::Free, LoopTypes::None, 0.2f);
    // Taken before the marker moves, because HandAt would afterwards give the new place.
    const engine::Vector2 startAtCall = HandAt(*from);
    handler->ShowWithCustomCamera(0, camera, 0.5f);
    from->transform().SetPosition({-1, 0, 0});
    ASSERT_TRUE(game->RunUntil([&] { return hand->IsHandShown(); }, 1.0));
    EXPECT_TRUE(Near(hand->HandPosition(), startAtCall));

    // Without hiding the hand first, the wait below would end at once on the showing that is still
    // visible.
    hand->HideHand();
    handler->ShowTutorial(0, 0.5f);
    from->transform().SetPosition({0, 0, -1});
    ASSERT_TRUE(game->RunUntil([&] { return hand->IsHandShown(); }, 1.0));
    // Here the marker's current place is the expected one: it moved during the delay, and the
    // positions are read only when the delay ends.
    EXPECT_TRUE(Near(hand->HandPosition(), HandAt(*from)));
}

TEST_F(TutorialTest, GameTypesOutsideTheConfiguredListShowNoHand) {
    // An empty list shuts out every game type. It is set after the world is up, and the
    // configuration goes back to its defaults with the world, so later tests are not affected.
    core::GameConfig::SetTutorialHandGames(std::vector<std::string>{});
    Phase(HandActionTypes::Click, LoopTypes::Normal);
    handler->ShowTutorial(0, 0.f);
    game->RunFor(1.0);
    EXPECT_FALSE(hand->IsHandShown());
}

TEST_F(TutorialTest, LoopingDragPausesASecondAtEachEndAndJumpsBack) {
    Phase(HandActionTypes::Drag, LoopTypes::Normal, 0.5f);
    handler->ShowTutorial(0, 0.f);
    // One round takes 2.5 s: a second's pause, 0.5 s of movement, another second's pause, then the
    // jump. The checks fall at about 0.03, 0.93, 1.63, 2.43 and 2.73 s.
    game->RunFrames(2);
    ASSERT_TRUE(hand->IsHandShown());
    EXPECT_TRUE(Near(hand->HandPosition(), HandAt(*from)));
    EXPECT_EQ(Pose(), "Drag") << "the drag pose is set before the first wait";
    game->RunFor(0.9);
    EXPECT_TRUE(Near(hand->HandPosition(), HandAt(*from))) << "waits a second at the start";
    game->RunFor(0.7);
    EXPECT_TRUE(Near(hand->HandPosition(), HandAt(*to)));
    EXPECT_EQ(Pose(), "DragEnd");
    game->RunFor(0.8);
    EXPECT_TRUE(Near(hand->HandPosition(), HandAt(*to))) << "waits a second at the end";
    game->RunFor(0.3);
    EXPECT_TRUE(Near(hand->HandPosition(), HandAt(*from))) << "then jumps back to the start";
}

TEST_F(TutorialTest, PingPongDragComesBackTheWayItWent) {
    Phase(HandActionTypes::Drag, LoopTypes::PingPong, 0.5f);
    handler->ShowTutorial(0, 0.f);
    game->RunFor(1.6);
    EXPECT_TRUE(Near(hand->HandPosition(), HandAt(*to)));
    // At 3.3 s the hand has been at the end for 1.8 s and still rests there, so the way back has a
    // starting pause of its own after the one at the end. By 4.1 s it has returned.
    game->RunFor(1.7);
    EXPECT_TRUE(Near(hand->HandPosition(), HandAt(*to))) << "waits at the end, then starts back from there";
    game->RunFor(0.8);
    EXPECT_TRUE(Near(hand->HandPosition(), HandAt(*from)));
}

TEST_F(TutorialTest, AHiddenLoopNeverComesBackByItselfAndALevelEndHidesIt) {
    Phase(HandActionTypes::Drag, LoopTypes::Normal, 0.5f);
    handler->ShowTutorial(0, 0.f);
    game->RunFor(1.7);  // in the wait at the end of a leg
    handler->Finish();
    // Longer than a full round of 2.5 s, so a loop that was still alive would have shown the hand
    // again.
    game->RunFor(4.0);
    EXPECT_FALSE(hand->IsHandShown());
    // A new showing is not disturbed by what the old loop still had pending.
    EasyTutorialHandler::HandMovementDataWithTransforms still = handler->TutorialPhases()[0];
    // Start and end are now the same marker and nothing loops, so the hand should not move at all.
    // Any movement seen below must come from the old loop.
    still.FromObject = to;
    still.LoopType = LoopTypes::None;
    handler->SetTutorialPhases({handler->TutorialPhases()[0], still});
    game->RunFor(0.9);  // where the old loop would be waiting to start again
    handler->ShowTutorial(1, 0.f);
    // Twelve steps cover 3 s, more than one round of the old loop, and a step of 0.25 s is short
    // enough to catch a movement lasting 0.5 s.
    for (int step = 0; step < 12; ++step) {
        game->RunFor(0.25);
        EXPECT_TRUE(Near(hand->HandPosition(), HandAt(*to))) << "after " << (step + 1) * 0.25 << " s";
    }

    Phase(HandActionTypes::Click, LoopTypes::Normal, 0.3f);
    handler->ShowTutorial(0, 0.f);
    game->RunFor(0.5);
    ASSERT_TRUE(hand->IsHandShown());
    // This time the level's end has to hide the hand, since nobody calls Finish on the handler.
    RunningTestMiniGame()->Finish(true);
    game->RunFor(0.6);
    EXPECT_FALSE(hand->IsHandShown());
    game->RunFor(2.0);
    EXPECT_FALSE(hand->IsHandShown());
}

TEST_F(TutorialTest, APhaseThatWasNotPreparedIsLoggedAndShowsNothing) {
    Phase(HandActionTypes::Click, LoopTypes::None);
    // Phase prepared only index 0, so 3 is out of range. With no delay, a hand would have appeared
    // well within the half second.
    handler->ShowTutorial(3, 0.f);
    game->RunFor(0.5);
    EXPECT_TRUE(game->Log().Contains(engine::LogLevel::Error, "no tutorial phase 3"));
    EXPECT_FALSE(hand->IsHandShown());
}

}  // namespace
}  // namespace tidepool::testing
