// Haptics (one pulse per 0.1 s whoever asks, trains, the player's switch) and the rate-us rule.
#include <gtest/gtest.h>

#include "engine/ui/Button.h"
#include "game/core/CharacterHitVibrationDetector.h"
#include "game/core/EnvironmentHitVibrationDetector.h"
#include "game/core/GameConfig.h"
#include "game/core/LevelManager.h"
#include "game/core/VibrationManager.h"
#include "game/ui/UIManager.h"
#include "game/ui/overlays/AndroidRateUs.h"
#include "sdk/haptics/LocalHaptics.h"
#include "tests/game/GameTestWorld.h"
#include "tests/game/TestMiniGame.h"

namespace tidepool::testing {
namespace {

using core::VibrationManager;
using sdk::HapticTypes;

// Drives the haptics manager and the rate-us prompt through a whole game world, then reads the
// outcome from the local haptics backend, the overlay state and the settings store. The haptics
// tests request pulses, run simulated time and compare pulse and cancel counts. The rate-us tests
// store a level number first, build a world on that store, finish the level and let 0.6 s pass
// before looking for the overlay. The store outlives the worlds built on it, so the prompt's
// counts carry over from one world to the next. A single level in the order is enough, because a
// stored index wraps onto it.
GameTestWorld::Options OneLevel() {
    GameTestWorld::Options options;
    options.miniGames = {TestMiniGameTemplate(core::MiniGameTypes::Toma)};
    options.levelOrder = std::vector<core::LevelIDs>{core::LevelIDs::Ea};
    return options;
}

class HapticsTest : public ::testing::Test {
protected:
    // Must stay above the haptics reference: members are initialised in declaration order, and the
    // reference is taken from this world's scene.
    GameTestWorld game{OneLevel()};
    sdk::LocalHaptics& haptics = *game.Scene().haptics;
};

TEST_F(HapticsTest, PulsesCloserThanATenthOfASecondCollapseIntoOne) {
    VibrationManager::Vibrate(HapticTypes::LightImpact, false);
    game.RunFrames(3);  // 50 ms
    VibrationManager::Vibrate(HapticTypes::HeavyImpact, false);
    EXPECT_EQ(haptics.PulseCount(), 1);
    EXPECT_EQ(haptics.LastPulse(), HapticTypes::LightImpact);
    // Seven frames after the first pulse, about 117 ms, the gap is over. Only about 67 ms have
    // passed since the dropped request, so this also shows that a dropped request does not restart
    // the gap.
    game.RunFrames(4);
    VibrationManager::Vibrate(HapticTypes::HeavyImpact, false);
    EXPECT_EQ(haptics.PulseCount(), 2);
}

TEST_F(HapticsTest, TrainPulsesAboutEveryTenthOfASecondWhateverItsFrequency) {
    // Taken literally, 0.02 would ask for 50 pulses in the second and 2 for at most one. The
    // common bounds of 8 to 11 allow for frame rounding around 1 s / 0.1 s = 10.
    for (const float frequency : {0.02f, 0.3f, 2.f}) {
        const int before = haptics.PulseCount();
        VibrationManager::TriggerVibrationForSeconds(HapticTypes::Selection, 1.f, frequency, false);
        game.RunFor(1.0);
        const int pulses = haptics.PulseCount() - before;
        EXPECT_GE(pulses, 8) << "frequency " << frequency;
        EXPECT_LE(pulses, 11) << "frequency " << frequency;
        // The pause also puts the last pulse well over 0.1 s back, so the next round's first pulse
        // is not swallowed.
        game.RunFor(0.5);
        EXPECT_EQ(haptics.PulseCount() - before, pulses) << "the train ends after its seconds";
    }
}

TEST_F(HapticsTest, TheEndOfAReplacedTrainDoesNotCutItsSuccessorShort) {
    VibrationManager::TriggerVibrationForSeconds(HapticTypes::Success, 1.f, 0.1f, false);
    game.RunFor(0.5);
    VibrationManager::TriggerVibrationForSeconds(HapticTypes::Warning, 2.f, 0.1f, false);
    // The first train would end at 1.0 s and the second at 2.5 s. This run stops at 1.5 s, so the
    // half second measured next lies wholly between the two ends.
    game.RunFor(1.0);  // past the first train's end
    const int before = haptics.PulseCount();
    game.RunFor(0.5);
    EXPECT_GT(haptics.PulseCount(), before + 2);
    EXPECT_EQ(haptics.LastPulse(), HapticTypes::Warning);
}

TEST_F(HapticsTest, EndlessTrainCyclesItsTypesUntilReleased) {
    std::vector<HapticTypes> seen;
    VibrationManager::TriggerVibration(
        {HapticTypes::Success, HapticTypes::Failure, HapticTypes::MediumImpact}, false, 0.1f, false);
    for (int i = 0; i < 6; ++i) {
        // The count is read before each wait, so each turn picks up one new pulse. Six turns cover
        // the three types twice and show the wrap from the last type back to the first.
        const int count = haptics.PulseCount();
        ASSERT_TRUE(game.RunUntil([&] { return haptics.PulseCount() > count; }, 0.5));
        seen.push_back(haptics.LastPulse());
    }
    EXPECT_EQ(seen, (std::vector<HapticTypes>{HapticTypes::Success, HapticTypes::Failure,
                                              HapticTypes::MediumImpact, HapticTypes::Success,
                                              HapticTypes::Failure, HapticTypes::MediumImpact}));
    VibrationManager::ReleaseVibration();
    EXPECT_EQ(haptics.CancelCount(), 2) << "once when the train started, once now";
    const int after = haptics.PulseCount();
    game.RunFor(1.0);
    EXPECT_EQ(haptics.PulseCount(), after);
    EXPECT_FALSE(VibrationManager::IsPulseMarked());
}

TEST_F(HapticsTest, PulsesThatIgnoreTheTimeScaleGoOnWhileTheGameIsPaused) {
    // Game time now stands still, while RunFor still moves the frames and unscaled time forward.
    game.World().Time().SetTimeScale(0.f);
    VibrationManager::Vibrate(HapticTypes::Success, true);
    game.RunFor(0.15);
    VibrationManager::Vibrate(HapticTypes::Success, true);
    EXPECT_EQ(haptics.PulseCount(), 2);
    // Of this request and the one after the next 0.15 s just one adds a pulse: the count goes from
    // 2 to 3, not to 4.
    VibrationManager::Vibrate(HapticTypes::Success, false);
    game.RunFor(0.15);
    VibrationManager::Vibrate(HapticTypes::Success, false);
    EXPECT_EQ(haptics.PulseCount(), 3) << "a game-time mark waits for the game";
    game.World().Time().SetTimeScale(1.f);
}

TEST_F(HapticsTest, AnimationEventsPulseByName) {
    engine::GameObject& prop = game.World().MainScene().CreateGameObject("Prop");
    auto& character = prop.AddComponent<core::CharacterHitVibrationDetector>();
    auto& environment = prop.AddComponent<core::EnvironmentHitVibrationDetector>();
    // The handler is called directly, so no animation has to play. Note the mapping: VibrateFail
    // gives Warning, not Failure.
    character.OnAnimationEvent("VibrateFail", "");
    EXPECT_EQ(haptics.LastPulse(), HapticTypes::Warning);
    // Both detectors share the same 0.1 s gap; without this wait the next event's pulse would be
    // dropped.
    game.RunFor(0.2);
    environment.OnAnimationEvent("VibrateSingleMedium", "");
    EXPECT_EQ(haptics.LastPulse(), HapticTypes::MediumImpact);
    game.RunFor(0.2);
    character.OnAnimationEvent("VibrateSuccess", "");
    EXPECT_EQ(haptics.LastPulse(), HapticTypes::Success);
    EXPECT_EQ(haptics.PulseCount(), 3);
}

TEST(HapticsSwitchTest, SwitchedOffEveryOperationDoesNothing) {
    engine::MemorySettingsStore store;
    // Written before the world is built, so that start-up already finds the switch off.
    store.SetInt("__VIBRATIONKEY__", 0);
    GameTestWorld game(store, OneLevel());
    sdk::LocalHaptics& haptics = *game.Scene().haptics;
    VibrationManager::Vibrate(HapticTypes::Success, false);
    VibrationManager::TriggerVibrationForSeconds(HapticTypes::Success, 1.f, 0.1f, false);
    VibrationManager::TriggerVibration({HapticTypes::Success}, true, 0.1f, false);
    VibrationManager::ReleaseVibration();
    game.RunFor(1.0);
    EXPECT_EQ(haptics.PulseCount(), 0);
    // Starting and releasing a train each cancel once when vibration is on; switched off, not even
    // those calls get through.
    EXPECT_EQ(haptics.CancelCount(), 0);
}

// --- Rate us --------------------------------------------------------------------------------------------

ui::AndroidRateUs& RateUs() {
    return *ui::UIManager::Instance()->GetOverlayUI<ui::AndroidRateUs>(
        ui::OverlayTypes::AndroidRateUsOverlayUI);
}

// Plays the level with this player-facing number to its end on the store and tells whether the prompt came.
bool PromptAfterLevel(engine::SettingsStore& store, int levelNumber) {
    // The store holds the index counted from 0, so level 8 is stored as 7.
    store.SetInt("__FISHLEVELSAVEKEY__", levelNumber - 1);
    GameTestWorld game(store, OneLevel());
    RunningTestMiniGame()->Finish(levelNumber % 2 == 0);  // won or lost alike
    // Outlasts the half second for which a finished mini-game stays live; before that the level is
    // not completed and no prompt can be due.
    game.RunFor(0.6);
    return ui::UIManager::Instance()->IsOverlayOpen(ui::OverlayTypes::AndroidRateUsOverlayUI);
}

TEST(RateUsTest, PromptsFromLevelEightOnEveryThirdCompletionAtMostThreeTimes) {
    engine::MemorySettingsStore store;
    EXPECT_FALSE(PromptAfterLevel(store, 7));
    EXPECT_FALSE(store.HasKey(ui::AndroidRateUs::kAttemptCountKey)) << "level 7 is not eligible";
    std::vector<int> prompted;
    // Attempts are counted from level 8, so levels 8, 11 and 14 find counts of 0, 3 and 6, all
    // multiples of three. Level 17 would be next in that rhythm, but three shows have been used up
    // by then.
    for (int level = 8; level <= 20; ++level)
        if (PromptAfterLevel(store, level)) prompted.push_back(level);
    EXPECT_EQ(prompted, (std::vector<int>{8, 11, 14}))
        << "the count before the call decides; three shows at most";
    EXPECT_EQ(store.GetInt(ui::AndroidRateUs::kStateKey, -1), ui::AndroidRateUs::kShownEnough);
    EXPECT_EQ(store.GetInt(ui::AndroidRateUs::kShowCountKey, -1), 3);
}

TEST(RateUsTest, ChoosingToRateStopsEveryLaterPrompt) {
    engine::MemorySettingsStore store;
    store.SetInt("__FISHLEVELSAVEKEY__", 7);
    {
        // The inner scope destroys this world before the loop below builds others on the same
        // store.
        GameTestWorld game(store, OneLevel());
        RunningTestMiniGame()->Finish(true);
        game.RunFor(0.6);
        ASSERT_TRUE(ui::UIManager::Instance()->IsOverlayOpen(ui::OverlayTypes::AndroidRateUsOverlayUI));
        game.Tap(*RateUs().transform().Find("Panel/RateButton")->gameObject().GetComponent<engine::Button>());
        // The answer is stored by the tap itself, before the ending animation is over.
        EXPECT_EQ(store.GetInt(ui::AndroidRateUs::kStateKey, -1), ui::AndroidRateUs::kRated);
        game.RunFor(0.4);
        EXPECT_FALSE(ui::UIManager::Instance()->IsOverlayOpen(ui::OverlayTypes::AndroidRateUsOverlayUI))
            << "closed once its ending animation has played";
    }
    // The range includes levels 11 and 14, which would prompt again if the choice had not been
    // stored.
    for (int level = 9; level <= 15; ++level) EXPECT_FALSE(PromptAfterLevel(store, level)) << level;
}

TEST(RateUsTest, NoThanksClosesThePromptAfterItsEndingAnimation) {
    engine::MemorySettingsStore store;
    store.SetInt("__FISHLEVELSAVEKEY__", 7);
    GameTestWorld game(store, OneLevel());
    RunningTestMiniGame()->Finish(true);
    game.RunFor(0.6);
    game.Tap(*RateUs().transform().Find("Panel/NoThanksButton")->gameObject().GetComponent<engine::Button>());
    // The overlay is still open 0.15 s after the tap and closed by 0.45 s, so the closing waits
    // for the animation.
    game.RunFor(0.15);
    EXPECT_TRUE(ui::UIManager::Instance()->IsOverlayOpen(ui::OverlayTypes::AndroidRateUsOverlayUI));
    game.RunFor(0.3);
    EXPECT_FALSE(ui::UIManager::Instance()->IsOverlayOpen(ui::OverlayTypes::AndroidRateUsOverlayUI));
    EXPECT_EQ(store.GetInt(ui::AndroidRateUs::kStateKey, 0), ui::AndroidRateUs::kAsking)
        << "declining is no rating";
}

TEST(RateUsTest, ACadenceBelowOneShowsNoPromptInsteadOfDividingByZero) {
    engine::MemorySettingsStore store;
    store.SetInt("__FISHLEVELSAVEKEY__", 7);
    GameTestWorld game(store, OneLevel());
    // Level 8 with no earlier attempts would normally prompt. An integer remainder by zero is
    // undefined in C++, so the cadence has to be checked before it is used.
    core::GameConfig::SetRateUsShowInEachXCall(0);
    RunningTestMiniGame()->Finish(true);
    game.RunFor(0.6);
    EXPECT_FALSE(ui::UIManager::Instance()->IsOverlayOpen(ui::OverlayTypes::AndroidRateUsOverlayUI));
    EXPECT_TRUE(game.Log().Contains(engine::LogLevel::Warning, "shows no prompt"));
}

}  // namespace
}  // namespace tidepool::testing
