// The rewarded-option popup and its variant, driven by a mini-game's second chance.
#include <gtest/gtest.h>

#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "game/core/LevelManager.h"
#include "game/core/MiniGameSystemManager.h"
#include "game/ui/UIManager.h"
#include "game/ui/popups/RewardedOptionPopupUI.h"
#include "game/ui/popups/RewardedOptionPopupVariantUI.h"
#include "services/CV_AdUtility.h"
#include "tests/game/GameTestWorld.h"
#include "tests/game/TestMiniGame.h"

namespace tidepool::testing {
namespace {

using core::LevelManager;
using core::MiniGameTypes;
using ui::RewardedOptionPopupUI;
using ui::UIManager;

// Follows a second chance from the lost mini-game through the rewarded popup to the outcome of the
// level. A tap, the countdown or an ad result leads either to a restart or to a session completed
// with false. An ad result counts only when its placement equals this label, which the mini-games
// also carry. PopupEvents records the static events on the way, and engine::Ref handles show which
// objects are gone afterwards.
constexpr const char* kLabel = "TestSecondChance";

// Both templates carry the label, so the second chance is there whichever of the two is running.
// The optional function adjusts the service options, for example to leave the game without ads.
GameTestWorld::Options WithSecondChance(std::function<void(services::ConveyoOptions&)> services = {}) {
    TestMiniGame::Flags flags;
    flags.secondChanceLabel = kLabel;
    GameTestWorld::Options options;
    options.miniGames = {TestMiniGameTemplate(MiniGameTypes::Toma, flags),
                         TestMiniGameTemplate(MiniGameTypes::WaterBall, flags)};
    options.services = std::move(services);
    return options;
}

RewardedOptionPopupUI& Popup() {
    return *UIManager::Instance()->GetPopupUI<RewardedOptionPopupUI>(ui::PopupTypes::RewardedOptionPopup);
}

// Counts from its construction on, so it is created before the action under test. The callbacks
// capture this, so an instance must stay where it was built and must not be copied.
struct PopupEvents {
    PopupEvents() {
        _subs += RewardedOptionPopupUI::WatchRewardedButtonClicked.Subscribe([this] { ++watch; });
        _subs += RewardedOptionPopupUI::NoThanksClicked.Subscribe([this] { ++noThanks; });
        _subs += LevelManager::LevelRestarted.Subscribe([this] { ++restarted; });
        // Keeps each result in order, so comparing with a vector holding one false checks the
        // value and also that it was reported once.
        _subs += LevelManager::LevelSessionCompleted.Subscribe([this](bool ok) { completed.push_back(ok); });
    }
    int watch = 0;
    int noThanks = 0;
    int restarted = 0;
    std::vector<bool> completed;

private:
    // Declared last and therefore destroyed first, before the counters that the callbacks write
    // to.
    engine::Subscriptions _subs;
};

TEST(PopupsTest, ButtonsWaitForTheOpeningAnimationThenNoThanksLosesTheLevel) {
    GameTestWorld game(WithSecondChance());
    PopupEvents events;
    RunningTestMiniGame()->LoseWithSecondChance();
    ASSERT_TRUE(Popup().IsOpen());
    // A Ref turns empty when its object is destroyed, so it can still be asked about the variant
    // after the popup has closed.
    engine::Ref<ui::RewardedOptionPopupVariantUI> variant(Popup().CurrentVariant());
    ASSERT_TRUE(variant);
    game.RunFrames(1);
    EXPECT_FALSE(variant->NoThanksButton()->IsInteractable());
    // Tapped while still disabled: the tap must not be remembered and acted on once the button
    // wakes up.
    game.Tap(*variant->NoThanksButton());
    EXPECT_EQ(events.noThanks, 0) << "not before the opening animation says so";

    game.RunFor(0.4);
    ASSERT_TRUE(variant->NoThanksButton()->IsInteractable());
    EXPECT_TRUE(variant->RetryButton()->IsInteractable());
    game.Tap(*variant->NoThanksButton());
    EXPECT_EQ(events.noThanks, 1);
    EXPECT_EQ(events.watch, 0);
    EXPECT_FALSE(Popup().IsOpen());
    EXPECT_FALSE(variant) << "the variant goes with the closing";
    game.RunFor(0.6);
    EXPECT_EQ(events.completed, std::vector<bool>{false});
}

TEST(PopupsTest, RetryWithAVideoWatchesItAndTheRewardRestartsTheLevel) {
    GameTestWorld game(WithSecondChance());
    PopupEvents events;
    // Retry takes a different path with and without a video, so the test waits up to 5 s for one
    // before losing the level.
    ASSERT_TRUE(game.RunUntil([] { return services::CV_AdUtility::HasRewardedVideo(); }, 5.0));
    engine::Ref<TestMiniGame> miniGame(RunningTestMiniGame());
    miniGame->LoseWithSecondChance();
    game.RunFor(0.5);
    game.Tap(*Popup().CurrentVariant()->RetryButton());
    EXPECT_EQ(events.watch, 1);
    EXPECT_FALSE(Popup().IsOpen());
    EXPECT_EQ(services::CV_AdUtility::RewardedFrom(), kLabel);
    ASSERT_TRUE(game.RunUntil([&] { return events.restarted == 1; }, 10.0))
        << "the reward restarts the level";
    // The restart replaces the mini-game: the old one is gone and a new one is running. It does
    // not count as a completed session, so that list stays empty.
    EXPECT_FALSE(miniGame);
    EXPECT_NE(RunningTestMiniGame(), nullptr);
    EXPECT_TRUE(events.completed.empty());
}

TEST(PopupsTest, WithoutAVideoRetryOnlyDisablesItselfAndTheCountdownDeclines) {
    GameTestWorld game(
        WithSecondChance([](services::ConveyoOptions& options) { options.sdk.ads.fillRate = 0.0; }));
    PopupEvents events;
    // Gives the ads two seconds to load, so that finding none is the effect of the zero fill rate
    // and not of asking too early.
    game.RunFor(2.0);
    ASSERT_FALSE(services::CV_AdUtility::HasRewardedVideo());
    RunningTestMiniGame()->LoseWithSecondChance();
    game.RunFor(0.5);
    ui::RewardedOptionPopupVariantUI* variant = Popup().CurrentVariant();
    // Without a video the tap leaves the popup open and switches off only Retry, so No Thanks
    // remains usable until the countdown ends.
    game.Tap(*variant->RetryButton());
    EXPECT_EQ(events.watch, 0);
    EXPECT_TRUE(Popup().IsOpen());
    EXPECT_FALSE(variant->RetryButton()->IsInteractable());
    EXPECT_TRUE(variant->NoThanksButton()->IsInteractable());
    // Nobody answers: the countdown (5 s after the opening) declines for the player.
    ASSERT_TRUE(game.RunUntil([&] { return events.noThanks == 1; }, 6.0));
    EXPECT_FALSE(Popup().IsOpen());
    game.RunFor(0.6);
    EXPECT_EQ(events.completed, std::vector<bool>{false});
}

TEST(PopupsTest, OutcomesOfOtherPlacementsAreIgnored) {
    GameTestWorld game(WithSecondChance());
    PopupEvents events;
    services::CV_AdUtility::OnRewardedAdWatched.Raise("unit", "MoneyBubble", services::AdResult::REWARD);
    services::CV_AdUtility::OnRewardedAdWatched.Raise("unit", "MoneyBubble", services::AdResult::CLOSE);
    // The same wait as after the matching result below, so a late reaction to the foreign
    // placement would be noticed.
    game.RunFor(0.6);
    EXPECT_EQ(events.restarted, 0);
    EXPECT_TRUE(events.completed.empty());
    services::CV_AdUtility::OnRewardedAdWatched.Raise("unit", kLabel, services::AdResult::CLOSE);
    game.RunFor(0.6);
    EXPECT_EQ(events.completed, std::vector<bool>{false}) << "its own video closed early loses the level";
}

TEST(PopupsTest, EveryOpeningBuildsItsOwnVariant) {
    GameTestWorld game(WithSecondChance());
    UIManager::Instance()->ChangeToPopup(ui::PopupTypes::RewardedOptionPopup);
    engine::Ref<ui::RewardedOptionPopupVariantUI> first(Popup().CurrentVariant());
    UIManager::Instance()->ChangeToPopup(ui::PopupTypes::RewardedOptionPopup);
    engine::Ref<ui::RewardedOptionPopupVariantUI> second(Popup().CurrentVariant());
    // The first variant is only required to be gone once a frame has run after the second opening.
    game.RunFrames(1);
    EXPECT_FALSE(first);
    ASSERT_TRUE(second);
    EXPECT_TRUE(second->gameObject().ActiveInHierarchy());
    const engine::RectTransform* rect = second->GetComponent<engine::RectTransform>();
    EXPECT_EQ(rect->Size(), Popup().GetComponent<engine::RectTransform>()->Size()) << "fitted to the popup";
}

TEST(PopupsTest, UnknownVariantTemplateIsLoggedAndTheDefaultIsNotSilentlyUsed) {
    GameTestWorld game(WithSecondChance());
    // The string picks the variant by name. An unknown name leaves the popup without a variant, so
    // CurrentVariant is null here.
    UIManager::Instance()->ChangeToPopup(ui::PopupTypes::RewardedOptionPopup, std::string("NoSuchDesign"));
    EXPECT_TRUE(game.Log().Contains(engine::LogLevel::Error, "NoSuchDesign"));
    EXPECT_EQ(Popup().CurrentVariant(), nullptr);
}

}  // namespace
}  // namespace tidepool::testing
