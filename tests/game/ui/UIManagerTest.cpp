// The UI root's rules for panels, popups, overlays, transitions and the feedback line.
#include <gtest/gtest.h>

#include "engine/animation/Animator.h"
#include "engine/ui/Text.h"
#include "game/ui/UIManager.h"
#include "game/ui/panels/GamePanelUI.h"
#include "game/ui/popups/LevelEndPopupUI.h"
#include "game/ui/popups/RewardedOptionPopupUI.h"
#include "tests/game/GameTestWorld.h"
#include "tests/game/TestMiniGame.h"

namespace tidepool::testing {
namespace {

using ui::OverlayTypes;
using ui::PopupTypes;
using ui::TransitionParticleTypes;
using ui::UIManager;

// Checks how the UI manager opens, replaces and closes its elements, and what it does with
// repeated or impossible requests. Popups replace one another, overlays add up, and transitions
// close on a timer of their own. Counted listens to an element's Opened and Closed events, which
// shows whether a repeated request reopened it or was ignored. Completion callbacks are checked
// right after the call, with no frame run in between. Two tests stop the time scale to show that
// transitions and the feedback line do not depend on it.
GameTestWorld::Options OneLevel() {
    GameTestWorld::Options options;
    options.miniGames = {TestMiniGameTemplate(core::MiniGameTypes::Toma)};
    options.levelOrder = std::vector<core::LevelIDs>{core::LevelIDs::Ea};
    return options;
}

// Openings before its construction are not counted, so it is made before the first request. It
// must stay in place, because the callbacks capture this.
struct Counted {
    explicit Counted(ui::BaseUI& element) {
        _subs += element.Opened.Subscribe([this] { ++opened; });
        _subs += element.Closed.Subscribe([this] { ++closed; });
    }
    int opened = 0;
    int closed = 0;

private:
    engine::Subscriptions _subs;
};

TEST(UIManagerTest, OnePopupAtATimeAndTheSameTypeReopens) {
    GameTestWorld game(OneLevel());
    UIManager& ui = *UIManager::Instance();
    auto& rewarded = *ui.GetPopupUI<ui::RewardedOptionPopupUI>(PopupTypes::RewardedOptionPopup);
    auto& levelEnd = *ui.GetPopupUI<ui::LevelEndPopupUI>(PopupTypes::LevelEndPopup);
    Counted rewardedCount(rewarded);
    Counted levelEndCount(levelEnd);

    ui.ChangeToPopup(PopupTypes::RewardedOptionPopup);
    bool completed = false;
    // The callback looks at both popups itself, which proves that the old one is closed and the
    // new one open by the time it runs.
    ui.ChangeToPopup(PopupTypes::LevelEndPopup, true,
                     [&] { completed = levelEnd.IsOpen() && !rewarded.IsOpen(); });
    EXPECT_TRUE(completed) << "onComplete runs once the change is made";
    EXPECT_EQ(rewardedCount.closed, 1);
    EXPECT_EQ(UIManager::ActivePopupType(), PopupTypes::LevelEndPopup);

    // Asking for the popup that is already open is not ignored, unlike with overlays: it closes
    // once and opens a second time.
    ui.ChangeToPopup(PopupTypes::LevelEndPopup, false);
    EXPECT_EQ(levelEndCount.opened, 2) << "closed and opened again, rereading its parameter";
    EXPECT_EQ(levelEndCount.closed, 1);

    ui.CloseCurrentPopup();
    EXPECT_FALSE(UIManager::ActivePopupType());
    bool called = false;
    ui.CloseCurrentPopup([&] { called = true; });
    EXPECT_TRUE(called) << "with no popup open only onComplete runs";
    // One closing comes from the reopening and one from the first CloseCurrentPopup. The call with
    // nothing open adds none.
    EXPECT_EQ(levelEndCount.closed, 2);
}

TEST(UIManagerTest, OverlaysOpenOnceAndCloseWithOneCall) {
    GameTestWorld game(OneLevel());
    UIManager& ui = *UIManager::Instance();
    ui::OverlayUI& rateUs = *ui.GetOverlayUI<ui::OverlayUI>(OverlayTypes::AndroidRateUsOverlayUI);
    Counted count(rateUs);
    ui.OpenOverlay(OverlayTypes::AndroidRateUsOverlayUI);
    ui.OpenOverlay(OverlayTypes::AndroidRateUsOverlayUI);
    EXPECT_EQ(count.opened, 1);
    // Two overlays are already open before the test opens its own, so three are expected, and the
    // comparison fixes their order as well.
    EXPECT_EQ(
        UIManager::ActiveOverlayTypes(),
        (std::vector<OverlayTypes>{OverlayTypes::KeySlotsRect3DOverlayUI, OverlayTypes::TutorialHandOverlayUI,
                                   OverlayTypes::AndroidRateUsOverlayUI}));
    ui.CloseOverlay(OverlayTypes::AndroidRateUsOverlayUI);
    EXPECT_FALSE(ui.IsOverlayOpen(OverlayTypes::AndroidRateUsOverlayUI));
    EXPECT_EQ(count.closed, 1);
    // The element exists but is not a GamePanelUI, so the lookup gives null instead of a wrongly
    // typed pointer.
    EXPECT_EQ(ui.GetOverlayUI<ui::GamePanelUI>(OverlayTypes::AndroidRateUsOverlayUI), nullptr)
        << "not a T: none";
}

TEST(UIManagerTest, AskingForAMissingElementIsLoggedAndStillCompletes) {
    GameTestWorld game(OneLevel());
    bool called = false;
    // Every type of the game has its element in the scene; a value outside the enumeration has none.
    const auto missing = static_cast<OverlayTypes>(42);
    // The callback has to run even on failure, or a caller that continues from it would stall.
    UIManager::Instance()->OpenOverlay(missing, [&] { called = true; });
    EXPECT_TRUE(called);
    EXPECT_FALSE(UIManager::Instance()->IsOverlayOpen(missing));
    EXPECT_TRUE(game.Log().Contains(engine::LogLevel::Error, "no overlay of type"));
}

TEST(UIManagerTest, SecondElementOfATypeIsRefusedAtRegistration) {
    GameTestWorld::Options options = OneLevel();
    // Start-up is held back so that the duplicate panel can be built before the elements are
    // registered. CompleteStartUp then meets both, logs the second and still succeeds.
    options.completeStartUp = false;
    GameTestWorld game(std::move(options));
    ui::GamePanelUI::Build(game.World().MainScene(), &game.Scene().uiManager->transform());
    ASSERT_TRUE(game.CompleteStartUp());
    EXPECT_TRUE(game.Log().Contains(engine::LogLevel::Error, "a second element of type GamePanel"));
    EXPECT_EQ(UIManager::ActivePanelType(), ui::PanelTypes::GamePanel);
}

TEST(UIManagerTest, TransitionsPlayOnceAtATimeAndCloseThemselvesWhileTheGameIsPaused) {
    GameTestWorld game(OneLevel());
    UIManager& ui = *UIManager::Instance();
    ui::TransitionParticleUI& keys = *ui.GetTransition(TransitionParticleTypes::GoldenKeyParticles);
    Counted count(keys);
    // With the time scale at zero, a timer on scaled time would never run out.
    game.World().Time().SetTimeScale(0.f);
    ui.ShowTransition(TransitionParticleTypes::GoldenKeyParticles);
    ui.ShowTransition(TransitionParticleTypes::GoldenKeyParticles);
    EXPECT_EQ(count.opened, 1);
    EXPECT_EQ(keys.MaxParticleLifeTime(), 0.8f + 1.4f) << "its cycle plus the longest lifetime";
    // The lifetime is 0.8 + 1.4 = 2.2 s, so the transition is still open at 2.1 s and closed at
    // 2.3 s. The second request did not start it again.
    game.RunFor(2.1);
    EXPECT_TRUE(keys.IsOpen());
    game.RunFor(0.2);
    EXPECT_FALSE(keys.IsOpen()) << "its timer runs on unscaled time";
    game.World().Time().SetTimeScale(1.f);

    // A random transition is one of the defaults.
    ui.ShowTransition(ui::kRandomTransition);
    int playing = 0;
    // Walks the enumeration by value, which relies on CoinParticles being its last entry and on
    // the values having no gaps. A type added after it would not be checked.
    for (int t = 0; t <= static_cast<int>(TransitionParticleTypes::CoinParticles); ++t) {
        const bool open = ui.GetTransition(static_cast<TransitionParticleTypes>(t))->IsOpen();
        playing += open;
        if (open) {
            EXPECT_NE(static_cast<TransitionParticleTypes>(t), TransitionParticleTypes::GoldenKeyParticles);
        }
    }
    // Exactly one transition may be playing, and the loop has ruled out the golden keys, which are
    // not among the random ones.
    EXPECT_EQ(playing, 1);
}

TEST(UIManagerTest, FeedbackLineShowsItsMessageEvenWhileTheGameIsPaused) {
    GameTestWorld game(OneLevel());
    game.World().Time().SetTimeScale(0.f);
    UIManager::Instance()->ShowFeedBackText("No video available!");
    engine::GameObject* line = game.World().Find("FeedbackText");
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->GetComponent<engine::Text>()->GetText(), "No video available!");
    game.RunFrames(2);
    const engine::Animator& animator = *line->GetComponent<engine::Animator>();
    EXPECT_TRUE(animator.GetCurrentAnimatorStateInfo(0).IsName("Show"));
    // The time scale is still zero, so reaching Hidden shows that the animator advances on
    // unscaled time.
    game.RunFor(1.7);
    EXPECT_TRUE(animator.GetCurrentAnimatorStateInfo(0).IsName("Hidden"))
        << "the animation shows and hides the line";
}

}  // namespace
}  // namespace tidepool::testing
