// The in-level screen: money figures, praise and scold words, the restart and vibration buttons.
#include <gtest/gtest.h>

#include "engine/animation/Animator.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/core/GameDataManager.h"
#include "game/core/LevelManager.h"
#include "game/meta/RewardedKeysManager.h"
#include "game/ui/UIManager.h"
#include "game/ui/panels/GamePanelUI.h"
#include "tests/game/GameTestWorld.h"
#include "tests/game/TestMiniGame.h"

namespace tidepool::testing {
namespace {

using ui::GamePanelUI;

// Drives the in-level panel from outside and reads the outcome back from its scene objects by
// path. Each test builds a world with one Toma mini-game as level Ea, causes a gain, an event or a
// tap, and compares texts, active flags or the animator state. Some figures land only after a
// delay, so the time run between cause and check is part of what is tested. The flags passed here
// shape the mini-game before its world exists.
GameTestWorld::Options OneLevel(TestMiniGame::Flags flags = {}) {
    GameTestWorld::Options options;
    options.miniGames = {TestMiniGameTemplate(core::MiniGameTypes::Toma, flags)};
    options.levelOrder = std::vector<core::LevelIDs>{core::LevelIDs::Ea};
    return options;
}

// Looks the panel up anew on each call, so a test that builds several worlds in turn gets the
// panel of the current one. A GameTestWorld must be alive.
GamePanelUI& Panel() {
    return *ui::UIManager::Instance()->GetPanelUI<GamePanelUI>(ui::PanelTypes::GamePanel);
}
engine::GameObject& Part(const char* path) {
    return Panel().transform().Find(path)->gameObject();
}
const std::string& TextOf(const char* path) {
    return Part(path).GetComponent<engine::Text>()->GetText();
}

// Zero is the boundary case: it counts as a loss, and its figure has no sign.
TEST(GamePanelUITest, ZeroGainScoldsAndShowsALossOfZero) {
    GameTestWorld game(OneLevel());
    RunningTestMiniGame()->Gain(0);
    EXPECT_TRUE(Part("NegativeFeedback").ActiveSelf());
    EXPECT_FALSE(Part("PositiveFeedback").ActiveSelf());
    EXPECT_EQ(TextOf("Menu/Money/LostScoreText"), "0");
    game.RunFrames(2);
    EXPECT_TRUE(
        Part("Menu/Money").GetComponent<engine::Animator>()->GetCurrentAnimatorStateInfo(0).IsName("Loss"));
    // The word hides itself when its animation ends.
    game.RunFor(1.0);
    EXPECT_FALSE(Part("NegativeFeedback").ActiveSelf());
}

TEST(GamePanelUITest, TwoQuickGainsLandOnTheFinalFigure) {
    GameTestWorld game(OneLevel());
    RunningTestMiniGame()->Gain(10);
    // The second gain starts at 0.3 s, while the first is still under way. At 0.3 + 0.56 = 0.86 s
    // only the first has landed, giving 10; the second lands at 0.3 + 0.85 = 1.15 s, so at 1.16 s
    // the figure is 35.
    game.RunFor(0.3);
    RunningTestMiniGame()->Gain(25);
    EXPECT_EQ(TextOf("Menu/Money/GainedScoreText"), "+25");
    EXPECT_TRUE(Part("PositiveFeedback").ActiveSelf());
    game.RunFor(0.56);
    EXPECT_EQ(TextOf("Menu/Money/CurrentScoreText"), "10") << "the first gain lands 0.85 s after it began";
    game.RunFor(0.3);
    EXPECT_EQ(TextOf("Menu/Money/CurrentScoreText"), "35");
}

TEST(GamePanelUITest, MoneyFromOutsideTheMiniGameShowsItsFigureWithoutAWord) {
    GameTestWorld game(OneLevel());
    core::GameDataManager::Instance()->OnMoneyBubbleRewardedWatched(500);
    EXPECT_EQ(TextOf("Menu/Money/GainedScoreText"), "+500");
    EXPECT_FALSE(Part("PositiveFeedback").ActiveSelf());
    EXPECT_FALSE(Part("NegativeFeedback").ActiveSelf());
    // Both changes start at the same moment, so one wait of 0.9 s covers them: 500 - 120 = 380.
    core::GameDataManager::OnMergeGemsMoneyChanged(-120);
    EXPECT_EQ(TextOf("Menu/Money/LostScoreText"), "-120");
    game.RunFor(0.9);
    EXPECT_EQ(TextOf("Menu/Money/CurrentScoreText"), "380");
}

TEST(GamePanelUITest, VibrationButtonTogglesTheStoredSwitchAndItsIcon) {
    GameTestWorld game(OneLevel());
    engine::Button& button = *Part("Menu/VibrateButton").GetComponent<engine::Button>();
    EXPECT_TRUE(Part("Menu/VibrateButton/On").ActiveSelf());
    game.Tap(button);
    // The default of -1 tells a key that was never written from a stored 0.
    EXPECT_EQ(game.Store().GetInt("__VIBRATIONKEY__", -1), 0);
    EXPECT_FALSE(Part("Menu/VibrateButton/On").ActiveSelf());
    EXPECT_TRUE(Part("Menu/VibrateButton/Off").ActiveSelf());
    game.Tap(button);
    EXPECT_EQ(game.Store().GetInt("__VIBRATIONKEY__", -1), 1);
    EXPECT_TRUE(Part("Menu/VibrateButton/On").ActiveSelf());
}

TEST(GamePanelUITest, ChestRoomHidesTheRestartButtonAndGivesBackWhatItFound) {
    // Both starting states are needed: a panel that simply showed the button on closing would pass
    // the first round and fail the second.
    for (const bool hiddenByTheMiniGame : {false, true}) {
        TestMiniGame::Flags flags;
        flags.hideRestartButton = hiddenByTheMiniGame;
        GameTestWorld game(OneLevel(flags));
        EXPECT_EQ(Panel().IsRestartButtonShown(), !hiddenByTheMiniGame);
        meta::RewardedKeysManager::RewardedGameOpened.Raise();
        EXPECT_FALSE(Panel().IsRestartButtonShown());
        meta::RewardedKeysManager::RewardedGameClosed.Raise();
        EXPECT_EQ(Panel().IsRestartButtonShown(), !hiddenByTheMiniGame);
        meta::RewardedKeysManager::RewardedGameClosed.Raise();  // the one-shot has gone
        EXPECT_EQ(Panel().IsRestartButtonShown(), !hiddenByTheMiniGame);
    }
}

}  // namespace
}  // namespace tidepool::testing
