// The road of one level on the whole start-up scene: load, start, score, finish or restart, the level-end
// popup and the next level, and what the player record keeps of it.
#include <gtest/gtest.h>

#include "engine/core/Subscription.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/Text.h"
#include "game/core/AnimEventTriggerDetector.h"
#include "game/core/GameDataManager.h"
#include "game/core/LevelManager.h"
#include "game/core/MiniGameSystemManager.h"
#include "game/ui/UIManager.h"
#include "game/ui/panels/GamePanelUI.h"
#include "game/ui/popups/LevelEndPopupUI.h"
#include "tests/game/GameTestWorld.h"
#include "tests/game/TestMiniGame.h"

namespace tidepool::testing {
namespace {

using core::LevelManager;
using core::MiniGameSystemManager;
using core::MiniGameTypes;
using ui::LevelEndPopupUI;
using ui::UIManager;

// The first two levels of the default order: Ea (Toma) and Ka (WaterBall).
GameTestWorld::Options FirstTwoLevels(TestMiniGame::Flags flags = {}) {
    GameTestWorld::Options options;
    // The level order is left unset, so the default one applies. Both templates get the same
    // flags, so a flag still holds after moving on to the second level.
    options.miniGames = {TestMiniGameTemplate(MiniGameTypes::Toma, flags),
                         TestMiniGameTemplate(MiniGameTypes::WaterBall, flags)};
    return options;
}

// Counts raises of the level events and remembers the frame of each.
struct LevelEvents {
    // The handlers capture this object, so it must stay where it was built. It is created after
    // the world, so a session started during the world's construction is not counted: after one
    // restart, started is 1 and not 2.
    explicit LevelEvents(engine::World& world) : _world(world) {
        _subs += LevelManager::LevelSessionStarted.Subscribe([this] { ++started; });
        // A list rather than a counter, so that one comparison checks both the number of
        // completions and their results.
        _subs += LevelManager::LevelSessionCompleted.Subscribe([this](bool ok) {
            completed.push_back(ok);
            completedFrame = _world.Time().FrameCount();
        });
        _subs += LevelManager::LevelRestarted.Subscribe([this] { ++restarted; });
        _subs += MiniGameSystemManager::MiniGameFinished.Subscribe([this](MiniGameTypes, bool) {
            ++finished;
            finishedFrame = _world.Time().FrameCount();
        });
        _subs += LevelEndPopupUI::NextLevelClicked.Subscribe([this] {
            ++nextLevel;
            nextLevelFrame = _world.Time().FrameCount();
        });
    }
    int started = 0;
    std::vector<bool> completed;
    int restarted = 0;
    int finished = 0;
    int nextLevel = 0;
    // Minus one means the event has not been raised, which no real frame number can be mistaken
    // for.
    long completedFrame = -1;
    long finishedFrame = -1;
    long nextLevelFrame = -1;

private:
    engine::World& _world;
    // Declared last and therefore destroyed first: the subscriptions go while the counters their
    // handlers write to still exist.
    engine::Subscriptions _subs;
};

// Looks the panel up at each call, because it belongs to the world that is alive at that moment.
// Don't keep the reference beyond that world.
ui::GamePanelUI& Panel() {
    return *UIManager::Instance()->GetPanelUI<ui::GamePanelUI>(ui::PanelTypes::GamePanel);
}
// The path starts at the panel's own transform and has to lead to an object that carries a Text.
const std::string& PanelText(const char* path) {
    return Panel().transform().Find(path)->gameObject().GetComponent<engine::Text>()->GetText();
}
engine::Button& PanelButton(const char* path) {
    return *Panel().transform().Find(path)->gameObject().GetComponent<engine::Button>();
}

TEST(LevelFlowTest, FreshStoreStartsAtLevelOneWithNoMoney) {
    GameTestWorld game(FirstTwoLevels());
    const core::SessionData& session = LevelManager::Session();
    ASSERT_TRUE(session.HasSession());
    // The session counts levels from 0 and the panel from 1, hence index 0 here and "Level 1"
    // below.
    EXPECT_EQ(session.CurrentLevelIndex(), 0);
    EXPECT_EQ(session.CurrentLevelID(), core::LevelIDs::Ea);
    // The mini-game's capital letter, the same one that ends the stored key MiniGamePlayed_E.
    EXPECT_EQ(session.GameType(), "E");
    EXPECT_EQ(session.Score(), 0);
    EXPECT_FALSE(session.HasPlayedThisMiniGameBefore());
    EXPECT_EQ(core::GameDataManager::CurrentLevel(), 0);
    EXPECT_EQ(core::GameDataManager::Score(), 0);
    EXPECT_EQ(core::GameDataManager::KeyCount(), 0);
    // With nothing stored, vibration counts as switched on.
    EXPECT_TRUE(core::GameDataManager::IsVibrateEnabled());

    TestMiniGame* miniGame = RunningTestMiniGame();
    ASSERT_NE(miniGame, nullptr);
    EXPECT_EQ(miniGame->activatedWithLevel, 0);
    EXPECT_FALSE(miniGame->activeAtBeforeHook) << "the variant is set up while the copy is still inactive";
    EXPECT_EQ(PanelText("Menu/LevelText"), "Level 1");
    EXPECT_EQ(PanelText("Menu/Money/CurrentScoreText"), "0");
    EXPECT_EQ(game.ErrorCount(), 0);
}

TEST(LevelFlowTest, LevelCompletesOnceBanksItsMoneyAndTheNextStartContinuesFromIt) {
    engine::MemorySettingsStore store;
    {
        // The scope ends the first world before the second is built; the managers are reached
        // through static members, so two worlds must not overlap. Only the store survives.
        GameTestWorld game(store, FirstTwoLevels());
        LevelEvents events(game.World());
        TestMiniGame* miniGame = RunningTestMiniGame();
        miniGame->Gain(10);
        miniGame->Gain(15);
        EXPECT_EQ(LevelManager::Session().Score(), 25);
        // The fallback of -1 tells a key that was never written from a stored 0.
        EXPECT_EQ(store.GetInt("__SCORESAVEKEY__", -1), -1) << "a level's money is banked at its end only";
        miniGame->Finish(true);
        miniGame->Finish(true);  // a second finish reaches nobody
        game.RunFor(0.6);
        EXPECT_EQ(events.completed, std::vector<bool>{true});
        EXPECT_EQ(store.GetInt("__SCORESAVEKEY__", -1), 25);
        // The stored index names the level to play next, not the one just finished.
        EXPECT_EQ(store.GetInt("__FISHLEVELSAVEKEY__", -1), 1);
        EXPECT_EQ(store.GetInt("MiniGamePlayed_E", 0), 1);
        EXPECT_EQ(core::GameDataManager::Score(), 25);
    }
    GameTestWorld again(store, FirstTwoLevels());
    EXPECT_EQ(LevelManager::Session().CurrentLevelIndex(), 1);
    EXPECT_EQ(LevelManager::Session().CurrentLevelID(), core::LevelIDs::Ka);
    // A new session opens with the banked total, not with 0, so the panel goes on from 25.
    EXPECT_EQ(LevelManager::Session().Score(), 25);
    EXPECT_EQ(PanelText("Menu/LevelText"), "Level 2");
    EXPECT_EQ(PanelText("Menu/Money/CurrentScoreText"), "25");
}

TEST(LevelFlowTest, RestartButtonTearsDownAtOnceWithoutFinishingAndDropsTheAttemptsMoney) {
    GameTestWorld game(FirstTwoLevels());
    LevelEvents events(game.World());
    // The log is static, and building the world has already written the first activation to it.
    // Clearing it leaves just the restart's calls.
    TestMiniGame::hookLog.clear();
    // A Ref turns false once its object is destroyed, which a plain pointer could not show.
    engine::Ref<TestMiniGame> first(RunningTestMiniGame());
    first->Gain(10);
    // This counter is static too and goes on across tests, so only its difference means anything.
    const int builtBefore = TestMiniGame::built;

    game.Tap(PanelButton("Menu/RestartButton"));
    EXPECT_FALSE(first) << "the abandoned copy is gone by the end of the restart's frame";
    EXPECT_EQ(events.restarted, 1);
    EXPECT_EQ(events.finished, 0);
    EXPECT_TRUE(events.completed.empty());
    EXPECT_EQ(TestMiniGame::built, builtBefore + 1);
    // The old copy is completely deactivated before the new one is set up, so the two never run
    // side by side. The 0 is the level variant handed to the new copy.
    EXPECT_EQ((std::vector<std::string>{"before deactivate", "after deactivate", "before 0", "after"}),
              TestMiniGame::hookLog);
    EXPECT_EQ(LevelManager::Session().CurrentLevelIndex(), 0);
    EXPECT_EQ(LevelManager::Session().Score(), 0);
    EXPECT_EQ(events.started, 1) << "the fresh session starts again";

    // Finishing the fresh session banks only what it earned.
    RunningTestMiniGame()->Gain(5);
    RunningTestMiniGame()->Finish(false);
    game.RunFor(0.6);
    EXPECT_EQ(events.completed, std::vector<bool>{false});
    // Five and not 15: the 10 gained before the restart went with the abandoned session.
    EXPECT_EQ(game.Store().GetInt("__SCORESAVEKEY__", -1), 5) << "a failed level still banks its money";
    EXPECT_EQ(game.Store().GetInt("__FISHLEVELSAVEKEY__", -1), 1) << "and still moves on";
}

TEST(LevelFlowTest, AFinishedMiniGameStaysLiveBehindItsPictureForHalfASecond) {
    GameTestWorld game(FirstTwoLevels());
    LevelEvents events(game.World());
    const core::StartupScene& scene = game.Scene();
    engine::Ref<TestMiniGame> miniGame(RunningTestMiniGame());
    EXPECT_FALSE(scene.transitionCamera->gameObject().ActiveSelf()) << "off while a level is played";
    // The background shows the very texture the snapshot camera draws into, so a new render
    // appears there without copying.
    EXPECT_EQ(scene.backgroundImage->Texture(), scene.snapshotCamera->TargetTexture().get());
    const unsigned rendersBefore = scene.snapshotCamera->TargetTexture()->RenderCount();

    // Read before the finish, so that the difference checked below is the full delay in frames.
    const long finishFrame = game.World().Time().FrameCount();
    miniGame->Finish(true);
    // No frame has run since Finish, so the switch-on and the first render happen inside that
    // call. Otherwise the background could show an old picture for a frame.
    EXPECT_TRUE(scene.snapshotCamera->IsEnabled());
    EXPECT_GT(scene.snapshotCamera->TargetTexture()->RenderCount(), rendersBefore) << "drawn at once";
    EXPECT_EQ(scene.snapshotCamera->CullingMask() & (1u << engine::Layers::kUI), 0u) << "without the UI";
    // The snapshot is taken from the mini-game camera's place, so the picture matches what the
    // player was just looking at.
    EXPECT_EQ(scene.snapshotCamera->transform().Position(),
              miniGame->MiniGameCamera()->transform().Position());

    game.RunFrames(10);
    const unsigned rendersLive = scene.snapshotCamera->TargetTexture()->RenderCount();
    EXPECT_GE(rendersLive, rendersBefore + 10) << "the picture stays live while the copy lives on";
    EXPECT_TRUE(miniGame);
    EXPECT_FALSE(UIManager::ActivePopupType());

    // Together with the 10 frames above this makes 30, the whole half second.
    game.RunFrames(20);
    EXPECT_EQ(events.finishedFrame - finishFrame, 30) << "0.5 s at 60 frames a second";
    // Completion is raised in the same frame as the finish, so listeners see no state in between.
    EXPECT_EQ(events.completedFrame, events.finishedFrame);
    EXPECT_FALSE(scene.snapshotCamera->IsEnabled());
    // The mini-game's own camera goes with its copy, so the transition camera comes on in the same
    // step.
    EXPECT_TRUE(scene.transitionCamera->gameObject().ActiveSelf());
    EXPECT_FALSE(miniGame);
    EXPECT_EQ(MiniGameSystemManager::CurrentMiniGameManager(), nullptr);
    EXPECT_EQ(UIManager::ActivePopupType(), ui::PopupTypes::LevelEndPopup) << "the popup follows the finish";
}

TEST(LevelFlowTest, LevelEndPopupMovesOnOneSecondAfterItsOpeningAnimation) {
    GameTestWorld game(FirstTwoLevels());
    LevelEvents events(game.World());
    auto* popup = UIManager::Instance()->GetPopupUI<LevelEndPopupUI>(ui::PopupTypes::LevelEndPopup);
    long openingFinished = -1;
    long closingFinished = -1;
    // The subscription has to be held in a variable for the whole test; as a discarded temporary
    // it would end at once and both frames would stay at -1.
    engine::Subscription relay =
        popup->GetComponent<core::AnimEventTriggerDetector>()->AnimEventOccured.Subscribe(
            [&](const std::string& key) {
                if (key == "OpeningFinished") openingFinished = game.World().Time().FrameCount();
                if (key == "ClosingFinished") closingFinished = game.World().Time().FrameCount();
            });
    const engine::GameObject& menu = Panel().transform().Find("Menu")->gameObject();

    RunningTestMiniGame()->Finish(true);
    // The limit of 1 s is twice the live half second, so a missing finish fails the test instead
    // of running on.
    ASSERT_TRUE(game.RunUntil([&] { return events.finished == 1; }, 1.0));
    EXPECT_TRUE(popup->IsOpen());
    EXPECT_FALSE(menu.ActiveSelf()) << "the panel's menu hides under the popup";
    EXPECT_EQ(
        popup->transform().Find("Panel/LevelText")->gameObject().GetComponent<engine::Text>()->GetText(),
        "Level 1");
    EXPECT_EQ(
        UIManager::Instance()->GetTransition(ui::TransitionParticleTypes::BubbleSplashParticles) != nullptr,
        true);

    ASSERT_TRUE(game.RunUntil([&] { return events.nextLevel == 1; }, 3.0));
    ASSERT_GT(openingFinished, events.finishedFrame);
    // The opening takes 0.4 s, which is 24 frames at 60 a second; one frame of slack covers
    // rounding.
    EXPECT_NEAR(static_cast<double>(openingFinished - events.finishedFrame), 0.4 * 60, 1.0);
    // The wait is counted from the end of the opening, not from the finish, so a longer animation
    // moves the next level back by the same amount.
    EXPECT_EQ(events.nextLevelFrame - openingFinished, 60) << "one second of game time";
    // The new session exists while the popup is still closing, so the player sees the next level
    // as soon as the popup is gone.
    EXPECT_EQ(LevelManager::Session().CurrentLevelIndex(), 1) << "the next level loads at once";
    EXPECT_EQ(LevelManager::Session().CurrentLevelID(), core::LevelIDs::Ka);
    ASSERT_NE(RunningTestMiniGame(), nullptr);

    // The button after the advance does nothing; the closing animation closes the popup.
    game.Tap(*popup->transform().Find("Panel/NextLevelButton")->gameObject().GetComponent<engine::Button>());
    ASSERT_TRUE(game.RunUntil([&] { return !popup->IsOpen(); }, 1.0));
    // The popup's closing starts with the advance and ends after it; the panel's menu comes back
    // only then.
    EXPECT_GT(closingFinished, events.nextLevelFrame);
    EXPECT_EQ(events.nextLevel, 1);
    EXPECT_TRUE(menu.ActiveSelf());
    EXPECT_FALSE(UIManager::ActivePopupType());
}

TEST(LevelFlowTest, WonLevelCelebratesWithATransitionAndALostOneDoesNot) {
    for (const bool won : {true, false}) {
        // A new world for each result, so a transition from the won round cannot be counted in the
        // lost one.
        GameTestWorld game(FirstTwoLevels());
        LevelEvents events(game.World());
        RunningTestMiniGame()->Finish(won);
        ASSERT_TRUE(game.RunUntil([&] { return events.finished == 1; }, 1.0));
        int playing = 0;
        // Runs over the enumerators up to CoinParticles and adds 1 for each open transition. The
        // test doesn't care which one is picked, only that there is one. An enumerator added after
        // CoinParticles would not be counted.
        for (int t = 0; t <= static_cast<int>(ui::TransitionParticleTypes::CoinParticles); ++t)
            playing +=
                UIManager::Instance()->GetTransition(static_cast<ui::TransitionParticleTypes>(t))->IsOpen();
        EXPECT_EQ(playing, won ? 1 : 0) << (won ? "won" : "lost");
        ASSERT_TRUE(game.RunUntil([&] { return events.nextLevel == 1; }, 3.0)) << "a lost level moves on too";
    }
}

TEST(LevelFlowTest, RestartDuringTheLiveHalfSecondDropsTheFinishOfTheAbandonedSession) {
    GameTestWorld game(FirstTwoLevels());
    LevelEvents events(game.World());
    RunningTestMiniGame()->Gain(40);
    RunningTestMiniGame()->Finish(true);
    // Ten of the 30 live frames have passed, so the finish is still pending when the restart
    // comes.
    game.RunFrames(10);
    game.Tap(PanelButton("Menu/RestartButton"));
    EXPECT_FALSE(game.Scene().snapshotCamera->IsEnabled());
    // The old finish would have come 20 frames after the restart; a full second goes well past
    // that point.
    game.RunFor(1.0);
    EXPECT_EQ(events.finished, 0);
    EXPECT_TRUE(events.completed.empty()) << "the fresh session is not completed by the old finish";
    EXPECT_EQ(events.restarted, 1);
    ASSERT_NE(RunningTestMiniGame(), nullptr);
    // The 40 gained were never banked, since banking waits for a completion that did not come.
    EXPECT_EQ(LevelManager::Session().Score(), 0);
    EXPECT_FALSE(UIManager::ActivePopupType());
}

TEST(LevelFlowTest, MiniGameThatHidesTheRestartButtonHidesItUntilItHasFinished) {
    TestMiniGame::Flags flags;
    flags.hideRestartButton = true;
    GameTestWorld game(FirstTwoLevels(flags));
    EXPECT_FALSE(Panel().IsRestartButtonShown());
    RunningTestMiniGame()->Finish(true);
    // At 0.4 s the finish is still pending; the next run takes the total to 0.6 s, past the half
    // second.
    game.RunFor(0.4);
    EXPECT_FALSE(Panel().IsRestartButtonShown()) << "still hidden during the live half second";
    game.RunFor(0.2);
    EXPECT_TRUE(Panel().IsRestartButtonShown());
}

TEST(LevelFlowTest, OwnRestartSystemKeepsTheMiniGameAndItsSessionMoney) {
    TestMiniGame::Flags flags;
    flags.hasOwnRestartSystem = true;
    flags.hideRestartButton = true;
    GameTestWorld::Options options;
    options.miniGames = {TestMiniGameTemplate(MiniGameTypes::ThrowBeachBall, flags)};
    // Both levels belong to ThrowBeachBall, so one template serves the whole order.
    options.levelOrder = std::vector<core::LevelIDs>{core::LevelIDs::Ia, core::LevelIDs::Ib};
    GameTestWorld game(std::move(options));
    LevelEvents events(game.World());
    engine::Ref<TestMiniGame> miniGame(RunningTestMiniGame());
    const int builtBefore = TestMiniGame::built;
    miniGame->Gain(50);
    // With its own restart system the mini-game only reports the restart: listeners hear it, but
    // no copy is torn down and no session is replaced.
    miniGame->Restart();
    game.RunFrames(2);
    EXPECT_EQ(events.restarted, 1);
    EXPECT_TRUE(miniGame) << "the mini-game restarts itself in place";
    EXPECT_EQ(TestMiniGame::built, builtBefore);
    // The opposite of a reload, which would put the score back to 0.
    EXPECT_EQ(LevelManager::Session().Score(), 50);
    miniGame->Gain(50);
    miniGame->Finish(true);
    game.RunFor(0.6);
    EXPECT_EQ(events.completed, std::vector<bool>{true});
    // 50 before the restart and 50 after it make the 100 banked.
    EXPECT_EQ(game.Store().GetInt("__SCORESAVEKEY__", 0), 100) << "the money shown is the money banked";
}

TEST(LevelFlowTest, MiniGameRestartingItselfReloadsTheLevelLikeTheButton) {
    GameTestWorld game(FirstTwoLevels());
    LevelEvents events(game.World());
    engine::Ref<TestMiniGame> first(RunningTestMiniGame());
    first->Gain(30);
    first->Restart();
    // One frame is enough for the reload, as it is with the button.
    game.RunFrames(1);
    EXPECT_FALSE(first);
    EXPECT_EQ(events.restarted, 1);
    EXPECT_EQ(events.finished, 0);
    ASSERT_NE(RunningTestMiniGame(), nullptr);
    EXPECT_EQ(LevelManager::Session().Score(), 0);
    // The running total is held here as well as in the session. If only the session were reset,
    // the 30 dropped could still be banked later.
    EXPECT_EQ(core::GameDataManager::Instance()->CurrentSessionScore(), 0);
}

TEST(LevelFlowTest, LevelIndexWrapsAroundTheOrderWhileTheNumberKeepsCounting) {
    engine::MemorySettingsStore store;
    store.SetInt("__FISHLEVELSAVEKEY__", 3);
    GameTestWorld::Options options;
    options.miniGames = {TestMiniGameTemplate(MiniGameTypes::Toma),
                         TestMiniGameTemplate(MiniGameTypes::WaterBall)};
    // Yz names no authored level: it drops out, and the list is Ea, Ka.
    options.levelOrder =
        std::vector<core::LevelIDs>{core::LevelIDs::Ea, core::LevelIDs::Yz, core::LevelIDs::Ka};
    GameTestWorld game(store, std::move(options));
    EXPECT_EQ(LevelManager::Instance()->Levels().size(), 2u);
    EXPECT_EQ(LevelManager::Session().CurrentLevelIndex(), 3);
    // 3 modulo the two remaining levels is 1, which is Ka. Had Yz kept its place, 3 modulo 3 would
    // be 0 and the level Ea.
    EXPECT_EQ(LevelManager::Session().CurrentLevelID(), core::LevelIDs::Ka);
    EXPECT_EQ(PanelText("Menu/LevelText"), "Level 4");
}

TEST(LevelFlowTest, NoMatchingLevelLogsAndLoadsNothing) {
    GameTestWorld::Options options;
    options.miniGames = {TestMiniGameTemplate(MiniGameTypes::Toma)};
    options.levelOrder = std::vector<core::LevelIDs>{core::LevelIDs::Yz};
    GameTestWorld game(std::move(options));
    EXPECT_TRUE(game.Log().Contains(engine::LogLevel::Error, "No Levels Found!"));
    // Without a session there is no current level, so code that reads one has to ask HasSession
    // first.
    EXPECT_FALSE(LevelManager::Session().HasSession());
    EXPECT_EQ(MiniGameSystemManager::CurrentMiniGameManager(), nullptr);
    game.Tap(PanelButton("Menu/RestartButton"));  // nothing to restart
    EXPECT_EQ(MiniGameSystemManager::CurrentMiniGameManager(), nullptr);
}

TEST(LevelFlowTest, LevelWithoutATemplateIsSkippedAsIfCompletedWithoutMoney) {
    GameTestWorld::Options options;
    // The default order begins with Ea, a Toma level, so leaving out that template makes the first
    // level the one to skip.
    options.miniGames = {TestMiniGameTemplate(MiniGameTypes::WaterBall)};
    // The world is handed over before start-up is complete, so the listeners below are in place
    // when the first session starts.
    options.completeStartUp = false;
    GameTestWorld game(std::move(options));
    LevelEvents events(game.World());
    ASSERT_TRUE(game.RunUntil([] { return RunningTestMiniGame() != nullptr; }, 3.0));
    EXPECT_TRUE(game.Log().Contains(engine::LogLevel::Error, "No mini-game template for level Ea (Toma)"));
    EXPECT_EQ(LevelManager::Session().CurrentLevelID(), core::LevelIDs::Ka);
    EXPECT_EQ(LevelManager::Session().CurrentLevelIndex(), 1);
    EXPECT_EQ(game.Store().GetInt("__FISHLEVELSAVEKEY__", -1), 1) << "the skip is stored like a completion";
    EXPECT_EQ(game.Store().GetInt("__SCORESAVEKEY__", 0), 0);
    EXPECT_FALSE(game.Store().HasKey("MiniGamePlayed_E")) << "a skipped level was not played";
    EXPECT_TRUE(events.completed.empty()) << "no level-end screen for a level nobody played";
    EXPECT_FALSE(UIManager::ActivePopupType());
    // Only Ka raises the start; the skipped level raises neither a start nor a completion.
    EXPECT_EQ(events.started, 1);
}

TEST(LevelFlowTest, OrderWithNoPlayableLevelStopsAfterOnePassInsteadOfSpinning) {
    GameTestWorld::Options options;
    // No templates are given at all, so each of the three levels is skipped in turn.
    options.levelOrder =
        std::vector<core::LevelIDs>{core::LevelIDs::Ea, core::LevelIDs::Ka, core::LevelIDs::Ja};
    GameTestWorld game(std::move(options));
    // Further frames give a repeated pass the chance to show itself as extra error lines.
    game.RunFrames(30);
    EXPECT_TRUE(game.Log().Contains(engine::LogLevel::Error, "No playable levels"));
    // Three missing templates and the closing "No playable levels" line make four.
    EXPECT_EQ(game.ErrorCount(), 4) << "one line per level of the pass, then the stop";
    // The index stops at the last level tried and does not go on to 3.
    EXPECT_EQ(LevelManager::Session().CurrentLevelIndex(), 2);
}

}  // namespace
}  // namespace tidepool::testing
