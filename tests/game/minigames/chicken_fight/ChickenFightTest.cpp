// Chicken Fight on the whole start-up scene: the turn order, the timing windows, the blows and hearts, the
// finish-him bar (which takes no tap before it sweeps), the win, and the rewarded retry after a lost fight.
#include <gtest/gtest.h>

#include <string>

#include "engine/assets/AssetError.h"
#include "engine/assets/JsonField.h"
#include "engine/core/Subscription.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Button.h"
#include "game/core/GameDataManager.h"
#include "game/core/LevelManager.h"
#include "game/core/MiniGameSystemManager.h"
#include "game/minigames/chicken_fight/CharactersAnimationsHandler.h"
#include "game/minigames/chicken_fight/ChickenFightLayout.h"
#include "game/minigames/chicken_fight/ChickenFightTiming.h"
#include "game/minigames/chicken_fight/GameStatesHandler.h"
#include "game/ui/UIManager.h"
#include "game/ui/overlays/TutorialHandOverlayUI.h"
#include "game/ui/popups/RewardedOptionPopupUI.h"
#include "game/ui/popups/RewardedOptionPopupVariantUI.h"
#include "services/CV_AdUtility.h"
#include "tests/game/minigames/chicken_fight/ChickenFightGame.h"

namespace tidepool::minigames::chicken_fight {
namespace {

using core::LevelManager;
using testing::ChickenFightGame;
using Timing = ChickenFightTiming;

TEST(ChickenFightTiming, CircleWindowIsOpenStrictlyBetweenItsEnds) {
    // The pulse window opens a little later than the tap window. At 0.29 and 0.3 a tap is already
    // good but no pulse is due, at 0.31 both hold, and at 0.85 both are shut again.
    const struct {
        float t;
        bool good;
        bool pulse;
    } cases[] = {{0.f, false, false},  {0.28f, false, false}, {0.29f, true, false},
                 {0.3f, true, false},  {0.31f, true, true},   {0.5f, true, true},
                 {0.849f, true, true}, {0.85f, false, false}, {0.99f, false, false}};
    for (const auto& c : cases) {
        EXPECT_EQ(Timing::IsGoodTap(c.t), c.good) << c.t;
        EXPECT_EQ(Timing::IsInPulseWindow(c.t), c.pulse) << c.t;
    }
}

TEST(ChickenFightTiming, FinishingBarZonesWithTheirBordersChoosingNothing) {
    // The zones mirror each other around green: red, yellow, green, yellow, red. Values between
    // two zones must give None, as 0.32 does between red and yellow and 0.352 between yellow and
    // green, so a tap on a border never falls to either neighbour.
    const struct {
        float t;
        FatalityState zone;
    } cases[] = {{0.05f, FatalityState::None},  {0.11f, FatalityState::None},   {0.2f, FatalityState::Red},
                 {0.32f, FatalityState::None},  {0.34f, FatalityState::Yellow}, {0.352f, FatalityState::None},
                 {0.5f, FatalityState::Green},  {0.76f, FatalityState::None},   {0.8f, FatalityState::Yellow},
                 {0.82f, FatalityState::None},  {0.9f, FatalityState::Red},     {0.999f, FatalityState::None},
                 {0.9995f, FatalityState::None}};
    for (const auto& c : cases) EXPECT_EQ(Timing::FatalityZoneAt(c.t), c.zone) << c.t;
}

// Only "Attack3" asks for the second reaction. A key that is no known attack gives null, which is
// how "Block" and the unknown "Attack5" end up without a damage trigger.
TEST(ChickenFightTiming, HitKeysChooseTheReaction) {
    EXPECT_STREQ(CharactersAnimationsHandler::DamageTriggerFor("Attack1"), "Damage1");
    EXPECT_STREQ(CharactersAnimationsHandler::DamageTriggerFor("Attack2"), "Damage1");
    EXPECT_STREQ(CharactersAnimationsHandler::DamageTriggerFor("Attack3"), "Damage2");
    EXPECT_STREQ(CharactersAnimationsHandler::DamageTriggerFor("Attack4"), "Damage1");
    EXPECT_EQ(CharactersAnimationsHandler::DamageTriggerFor("Block"), nullptr);
    EXPECT_EQ(CharactersAnimationsHandler::DamageTriggerFor("Attack5"), nullptr);
}

TEST(ChickenFightLayoutTest, AuthoredArenasArePlayableAndWrapAround) {
    const ChickenFightLayout layout = ChickenFightLayout::Load(ChickenFightLayout::DefaultPath());
    ASSERT_GE(layout.variants.size(), 3u) << "Fa, Fb and Fc each have an arena";
    EXPECT_EQ(layout.fightersMaxHealth, 3);
    for (const ChickenFightVariant& variant : layout.variants) {
        EXPECT_GE(variant.circleCycleSeconds, ChickenFightLayout::kMinCycleSeconds) << variant.name;
        EXPECT_GE(variant.barSweepSeconds, ChickenFightLayout::kMinCycleSeconds) << variant.name;
    }
    // The index wraps in both directions. With three variants, index 3 gives the first one and -1
    // the last. The addresses are compared, so the result must be the stored element and not an
    // equal copy.
    EXPECT_EQ(&layout.Variant(static_cast<int>(layout.variants.size())), &layout.variants[0]);
    EXPECT_EQ(&layout.Variant(-1), &layout.variants.back());
}

// Each text breaks one rule. The message has to give the full path of the field, with the index of
// the variant where there is one, and the name of the source, so that an author can find the
// mistake in the layout.
TEST(ChickenFightLayoutTest, RejectsWhatCannotBePlayedNamingTheField) {
    const struct {
        const char* json;
        const char* field;
    } cases[] = {
        {R"({"variants": []})", "variants"},
        {R"({"variants": [{"circleCycleSeconds": 0.2}]})", "variants[0].circleCycleSeconds"},
        {R"({"variants": [{"barSweepSeconds": -1}]})", "variants[0].barSweepSeconds"},
        {R"({"fightersMaxHealth": 0, "variants": [{}]})", "fightersMaxHealth"},
        {R"({"variants": [{"colors": {"ring": "red"}}]})", "variants[0].colors.ring"},
    };
    for (const auto& c : cases) {
        try {
            ChickenFightLayout::FromJson(engine::ParseJson(c.json, "layouts.json"));
            // Reached only when the layout was accepted. The failure is not fatal, so the
            // remaining cases still run.
            ADD_FAILURE() << "accepted " << c.json;
        } catch (const engine::AssetError& e) {
            EXPECT_NE(std::string(e.what()).find(c.field), std::string::npos) << e.what();
            EXPECT_NE(std::string(e.what()).find("layouts.json"), std::string::npos) << e.what();
        }
    }
}

TEST(ChickenFightTest, TurnsAlternateFromAnAttackAndOnlyLandedBlowsBreakHearts) {
    ChickenFightGame f;
    ChickenFightMiniGameManager* manager = f.Manager();
    ASSERT_NE(manager, nullptr);
    EXPECT_EQ(LevelManager::Session().CurrentLevelID(), core::LevelIDs::Fa);
    EXPECT_EQ(manager->PlayerCurrentHealth(), 3);
    EXPECT_EQ(manager->EnemyCurrentHealth(), 3);
    // The state names the side opposite to the one whose circle comes next: EnemyTurn holds before
    // the player's first attack, and PlayerTurn holds below while a defence is awaited.
    EXPECT_EQ(manager->GameStates()->State(), Gamestate::EnemyTurn);

    ASSERT_TRUE(f.PlayTurn(MovementState::NormalAttack, true));  // lands
    // A tap is judged only some time after it is made, so health is read once the next circle
    // waits and the blow has surely taken effect.
    ASSERT_TRUE(f.WaitForInput(MovementState::Defence));
    EXPECT_EQ(manager->EnemyCurrentHealth(), 2);
    EXPECT_EQ(manager->GameStates()->State(), Gamestate::PlayerTurn);
    engine::GameObject& root = manager->gameObject();
    // Reads the three slots from left to right into one string, with x for a heart whose animator
    // is in the Broken state. A failed comparison then shows the whole row at once.
    const auto hearts = [&](const char* side) {
        std::string broken;
        for (int i = 0; i < 3; ++i) {
            auto* heart = root.transform().Find(std::string("ChickenFightCanvas/") + side + "/Slot" +
                                                std::to_string(i) + "/Heart");
            broken += ChickenFightGame::IsIn(heart->gameObject().GetComponent<engine::Animator>(), "Broken")
                          ? 'x'
                          : 'o';
        }
        return broken;
    };
    // Health fell from 3 to 2, so the heart in Slot2 breaks and the row reads "oox".
    EXPECT_EQ(hearts("EnemyHearts"), "oox") << "the heart at the new health's index breaks";

    ASSERT_TRUE(f.PlayTurn(MovementState::Defence, true));  // blocked
    ASSERT_TRUE(f.WaitForInput(MovementState::NormalAttack));
    EXPECT_EQ(manager->PlayerCurrentHealth(), 3);
    ASSERT_TRUE(f.PlayTurn(MovementState::NormalAttack, false));  // blocked by the enemy
    ASSERT_TRUE(f.WaitForInput(MovementState::Defence));
    // The attack outside the window costs the enemy nothing, so its health is still the 2 left by
    // the first blow.
    EXPECT_EQ(manager->EnemyCurrentHealth(), 2);
    ASSERT_TRUE(f.PlayTurn(MovementState::Defence, false));  // the enemy lands
    ASSERT_TRUE(f.WaitForInput(MovementState::NormalAttack));
    EXPECT_EQ(manager->PlayerCurrentHealth(), 2);
    EXPECT_EQ(hearts("PlayerHearts"), "oox");
    EXPECT_EQ(f.Complaints(), 0);
}

TEST(ChickenFightTest, EachLevelPlaysItsOwnArenaAtItsOwnTempo) {
    const ChickenFightLayout layout = ChickenFightLayout::Load(ChickenFightLayout::DefaultPath());
    const core::LevelIDs levels[] = {core::LevelIDs::Fa, core::LevelIDs::Fb, core::LevelIDs::Fc};
    for (int variant = 0; variant < 3; ++variant) {
        // A new game is built for each level, so every arena is checked from a fresh start and not
        // after a change of level.
        ChickenFightGame f({levels[variant]});
        const ChickenFightVariant& authored = layout.variants[static_cast<size_t>(variant)];
        EXPECT_EQ(f.Manager()->CurrentVariant().name, authored.name);
        auto* ring = f.Manager()->gameObject().transform().Find("Arena/RingFloor");
        EXPECT_EQ(ring->gameObject().GetComponent<engine::MeshRenderer>()->GetColor(), authored.ring)
            << authored.name;
        // The circle's cycle: the timing value grows by one a cycle.
        ASSERT_TRUE(f.game.RunUntil([&] { return f.IsWaiting() && f.UI().TimingValue() < 0.5f; }, 2));
        const float from = f.UI().TimingValue();
        f.game.RunFrames(15);
        // Fifteen frames at 60 a second are 0.25 seconds. A cycle of one second would therefore
        // advance the value by 0.25, and a cycle of two seconds by 0.125.
        EXPECT_NEAR(f.UI().TimingValue() - from, 0.25f / authored.circleCycleSeconds, 1e-3f) << authored.name;
    }
}

TEST(ChickenFightTest, TheTutorialHandShowsATapOnTheCircleAfterTwoSecondsUntilTheFirstTapIsJudged) {
    ChickenFightGame f;
    auto* hand = ui::UIManager::Instance()->GetOverlayUI<ui::TutorialHandOverlayUI>(
        ui::OverlayTypes::TutorialHandOverlayUI);
    ASSERT_NE(hand, nullptr);
    // The hand is due after two seconds. It must still be hidden at 1.5, and the wait below ends
    // at 2.5, so the two checks enclose the moment it appears.
    f.game.RunFor(1.5);
    EXPECT_FALSE(hand->IsHandShown());
    ASSERT_TRUE(f.game.RunUntil([&] { return hand->IsHandShown(); }, 1.0));
    // A tap outside the window is used on purpose: the hand goes with the first judged tap,
    // whether that tap was good or not.
    ASSERT_TRUE(f.TapWhen(ChickenFightGame::kBadFrom, ChickenFightGame::kBadTo));
    // The checks sit 0.05 seconds before and 0.05 seconds after the moment the tap takes effect,
    // so a hand that vanished at the tap itself would fail the first one.
    f.game.RunFor(Timing::kTapToEffectSeconds - 0.05);
    EXPECT_TRUE(hand->IsHandShown()) << "the hand goes when the tap takes effect";
    f.game.RunFor(0.1);
    EXPECT_FALSE(hand->IsHandShown());
}

TEST(ChickenFightTest, ABlockedAttackMovesOnTwoSecondsAfterItsJudgementWithAWarningPulse) {
    ChickenFightGame f;
    ASSERT_TRUE(f.PlayTurn(MovementState::NormalAttack, false));
    // Durations are measured in frames and divided by 60. The tolerance of two and a half frames
    // absorbs the rounding of delays to whole frames and the frame on which a wait notices the
    // change.
    const long tapFrame = f.game.World().Time().FrameCount();
    CharactersAnimationsHandler& animations = *f.Manager()->CharacterAnimations();
    // The tap's judgement comes 0.3 s later: the attack is blocked, nothing lands.
    ASSERT_TRUE(
        f.game.RunUntil([&] { return ChickenFightGame::IsIn(animations.EnemyAnimator(), "Block1"); }, 1));
    const long blockFrame = f.game.World().Time().FrameCount();
    EXPECT_NEAR((blockFrame - tapFrame) / 60.0, Timing::kTapToEffectSeconds, 2.5 / 60);
    EXPECT_TRUE(ChickenFightGame::IsIn(animations.PlayerAnimator(), "Attack1"));
    // Counted only after the block has begun, so a pulse from the circle or from the tap cannot be
    // mistaken for the impact's pulse.
    const int pulses = f.Pulses();
    ASSERT_TRUE(f.game.RunUntil([&] { return f.UI().CurrentMovementState() == MovementState::Defence; }, 5));
    const long nextFrame = f.game.World().Time().FrameCount();
    // Two delays run one after the other here, from the block to its evaluation and from there to
    // the next turn, so their sum is what must pass.
    EXPECT_NEAR((nextFrame - blockFrame) / 60.0,
                Timing::kBlockedToEvaluationSeconds + Timing::kEvaluationToNextTurnSeconds, 2.5 / 60);
    EXPECT_EQ(f.Pulses(), pulses + 1) << "the block's impact gives one warning pulse";
    EXPECT_EQ(f.game.Scene().haptics->LastPulse(), sdk::HapticTypes::Warning);
    EXPECT_EQ(f.Manager()->EnemyCurrentHealth(), 3);
    EXPECT_EQ(f.Manager()->PlayerCurrentHealth(), 3);
}

TEST(ChickenFightTest, TheWindowPulsesOncePerCycleAndTapsWhileNothingWaitsAreIgnored) {
    ChickenFightGame f;
    ASSERT_TRUE(f.WaitForInput(MovementState::NormalAttack));
    const float cycle = f.Manager()->CurrentVariant().circleCycleSeconds;
    // Start the count where the window is shut, so three cycles open it exactly three times.
    ASSERT_TRUE(f.game.RunUntil([&] { return f.UI().TimingValue() > Timing::kPulseWindowMax; }, 2));
    // The count is taken as a difference because the window has already pulsed at least once by
    // now.
    const int before = f.Pulses();
    f.game.RunFor(3 * cycle);
    EXPECT_EQ(f.Pulses(), before + 3);
    EXPECT_EQ(f.game.Scene().haptics->LastPulse(), sdk::HapticTypes::MediumImpact);

    ASSERT_TRUE(f.TapWhen(ChickenFightGame::kBadFrom, ChickenFightGame::kBadTo));
    // Input closes with the tap itself, well before the tap is judged, so a second tap cannot
    // count for the same turn.
    EXPECT_FALSE(f.UI().WaitingForInput());
    // Wait past the block's pulse, then tap into the pause before the next turn.
    f.game.RunFor(Timing::kTapToEffectSeconds + Timing::kBlockedToEvaluationSeconds + 0.1);
    const int quiet = f.Pulses();
    // Four taps with 0.2 seconds after each cover about 0.8 seconds, which has to fit into the
    // pause before the next turn. The state check below confirms that the pause was not over yet.
    for (int i = 0; i < 4; ++i) {
        f.Tap();
        f.game.RunFor(0.2);
    }
    EXPECT_EQ(f.Pulses(), quiet) << "ignored taps give no haptic";
    EXPECT_EQ(f.UI().CurrentMovementState(), MovementState::NormalAttack) << "still the judged turn";
    // The first attack animation has ended by now, so finding the player in Attack1 would mean
    // that one of these taps had started another.
    EXPECT_FALSE(ChickenFightGame::IsIn(f.Manager()->CharacterAnimations()->PlayerAnimator(), "Attack1"))
        << "the ignored taps started no second attack";
    // The ignored taps must not hold up the fight either: the defence turn still arrives.
    ASSERT_TRUE(f.WaitForInput(MovementState::Defence));
}

TEST(ChickenFightTest, TheFinishHimBarTakesNoTapBeforeItSweepsThenItsGreenZoneWinsTheLevel) {
    ChickenFightGame f;
    // Banked money and the session's score are kept apart, because the win could wrongly change
    // either one.
    const int bankedBefore = core::GameDataManager::Score();
    const int sessionScore = LevelManager::Session().Score();
    // Declared before the subscription, so it is destroyed after it and the callback never writes
    // to a dead vector.
    std::vector<bool> completed;
    engine::Subscription completion =
        LevelManager::LevelSessionCompleted.Subscribe([&](bool ok) { completed.push_back(ok); });

    ASSERT_TRUE(f.FightToFinishHim());
    const long finishHimFrame = f.game.World().Time().FrameCount();
    CharactersAnimationsHandler& animations = *f.Manager()->CharacterAnimations();
    UIHandler& ui = f.UI();
    EXPECT_FALSE(ui.WaitingForInput());
    // The overlay is up, the bar is not: taps now choose nothing and give no haptic.
    const int pulses = f.Pulses();
    // Nine taps with 0.2 seconds after each probe about 1.8 seconds of the wait, all of it before
    // the bar appears.
    for (int i = 0; i < 9; ++i) {
        f.Tap();
        f.game.RunFor(0.2);
    }
    EXPECT_FALSE(animations.IsFatality());
    EXPECT_EQ(f.Pulses(), pulses);
    EXPECT_FALSE(ChickenFightGame::IsIn(ui.FatalityBarAnimator(), UIHandler::kBarSweepState));

    // The wait stops on the first frame that accepts input, so the sweep has only just begun and
    // its value is still close to zero. The tap on the left edge further down relies on that.
    ASSERT_TRUE(f.game.RunUntil([&] { return ui.WaitingForInput(); }, 2));
    EXPECT_TRUE(ui.IsBarSweeping());
    // Only a lower limit is checked, since the taps above and the wait have used up the delay in
    // steps of their own.
    EXPECT_GE((f.game.World().Time().FrameCount() - finishHimFrame) / 60.0, Timing::kFinishHimToBarSeconds);
    EXPECT_TRUE(ChickenFightGame::IsIn(animations.EnemyAnimator(), "FatalityReady"));

    // Left of the red zone: ignored, and the player may tap again.
    ASSERT_LT(ui.TimingValue(), 0.11f);
    f.Tap();
    EXPECT_TRUE(ui.WaitingForInput());
    EXPECT_FALSE(animations.IsFatality());

    // This range lies inside the green zone, with some distance to the yellow ones on both sides.
    ASSERT_TRUE(f.TapWhen(0.45f, 0.66f));
    EXPECT_TRUE(animations.IsFatality());
    EXPECT_EQ(animations.ChosenFatality(), FatalityState::Green);
    ASSERT_TRUE(f.game.RunUntil(
        [&] { return ChickenFightGame::IsIn(animations.EnemyAnimator(), "FatalityGreen"); }, 2));
    // The blow is timed from the enemy's reaction and not from the tap, because the delay to the
    // win starts at the impact.
    const long impactFrame = f.game.World().Time().FrameCount();
    auto* legs = f.Manager()
                     ->gameObject()
                     .transform()
                     .Find("Enemy/Pose/Legs")
                     ->gameObject()
                     .GetComponent<engine::Animator>();
    // The legs have an animator of their own, so their stop is checked apart from the enemy's main
    // one.
    EXPECT_TRUE(ChickenFightGame::IsIn(legs, CharactersAnimationsHandler::kBottomEnemyStop));
    EXPECT_EQ(f.game.Scene().haptics->LastPulse(), sdk::HapticTypes::Success);

    ASSERT_TRUE(f.game.RunUntil([&] { return !completed.empty(); }, 5));
    // Comparing the whole list also proves that the win was announced once and not repeated.
    EXPECT_EQ(completed, std::vector<bool>{true});
    // Won 2.5 s after the blow, announced after the half-second live teardown.
    EXPECT_NEAR((f.game.World().Time().FrameCount() - impactFrame) / 60.0,
                Timing::kFatalityToWinSeconds + core::MiniGameSystemManager::kLiveTeardownSeconds, 3.0 / 60);
    EXPECT_EQ(LevelManager::Session().Score(), sessionScore) << "the duel earns no money";
    // One more second gives a late payment the chance to show up before the banked money is
    // compared.
    f.game.RunFor(1);
    EXPECT_EQ(core::GameDataManager::Score(), bankedBefore);
    EXPECT_EQ(f.Complaints(), 0);
}

// A lost fight: the player falls, and 2.25 s later the second chance is offered; null if it is not.
ui::RewardedOptionPopupVariantUI* LoseAndAwaitOffer(ChickenFightGame& f) {
    // The checks here are the non-fatal kind, because the fatal ones return without a value and
    // cannot be used in a function that returns a pointer. The callers stop on a null result
    // instead.
    EXPECT_TRUE(f.LoseFight());
    CharactersAnimationsHandler& animations = *f.Manager()->CharacterAnimations();
    EXPECT_TRUE(
        f.game.RunUntil([&] { return ChickenFightGame::IsIn(animations.PlayerAnimator(), "Death"); }, 2));
    // The delay counts from the start of the death animation, which comes later than the moment
    // health reaches zero.
    const long deathFrame = f.game.World().Time().FrameCount();
    EXPECT_TRUE(f.game.RunUntil(
        [] { return ui::UIManager::ActivePopupType() == ui::PopupTypes::RewardedOptionPopup; }, 4));
    EXPECT_NEAR((f.game.World().Time().FrameCount() - deathFrame) / 60.0, Timing::kPlayerDownToPopupSeconds,
                3.0 / 60);
    auto* popup =
        ui::UIManager::Instance()->GetPopupUI<ui::RewardedOptionPopupUI>(ui::PopupTypes::RewardedOptionPopup);
    ui::RewardedOptionPopupVariantUI* offer = popup->CurrentVariant();
    // The offer is handed over once its retry button accepts a tap. Without a variant, or if the
    // button stays locked for 3 seconds, the result is null.
    if (!offer || !f.game.RunUntil([&] { return offer->RetryButton()->IsInteractable(); }, 3)) return nullptr;
    return offer;
}

// Collects how a level ends from the moment it is built, so it has to exist before the fight is
// decided. The handlers hold its address, so it must stay where it was created.
struct LevelOutcomes {
    LevelOutcomes() {
        subs += LevelManager::LevelSessionCompleted.Subscribe([this](bool ok) { completed.push_back(ok); });
        subs += LevelManager::LevelRestarted.Subscribe([this] { ++restarted; });
    }
    std::vector<bool> completed;
    int restarted = 0;
    // Declared last and therefore destroyed first, which ends the subscriptions before the members
    // their handlers write to are gone.
    engine::Subscriptions subs;
};

TEST(ChickenFightTest, AWatchedVideoRestartsTheFightWithFullHearts) {
    ChickenFightGame f;
    LevelOutcomes outcomes;
    // This reference follows the first duel and turns false when that duel is destroyed. It shows
    // that the restart builds a new duel and does not just refill the hearts of the old one.
    engine::Ref<ChickenFightMiniGameManager> lost(f.Manager());
    ui::RewardedOptionPopupVariantUI* offer = LoseAndAwaitOffer(f);
    ASSERT_NE(offer, nullptr);
    f.game.Tap(*offer->RetryButton());
    // The limit has to cover the whole video, because the restart follows its end and not the tap.
    ASSERT_TRUE(f.game.RunUntil([&] { return outcomes.restarted == 1; }, 10));
    f.game.RunFrames(2);
    EXPECT_FALSE(lost) << "the lost duel is torn down";
    ASSERT_NE(f.Manager(), nullptr);
    EXPECT_EQ(f.Manager()->PlayerCurrentHealth(), 3);
    EXPECT_EQ(f.Manager()->EnemyCurrentHealth(), 3);
    EXPECT_EQ(LevelManager::Session().CurrentLevelID(), core::LevelIDs::Fa);
    // A restart is no result: neither a win nor a loss may be announced for the lost fight.
    EXPECT_TRUE(outcomes.completed.empty());
    EXPECT_EQ(services::CV_AdUtility::RewardedFrom(), ChickenFightMiniGameManager::kRewardedPlacement);
    EXPECT_TRUE(f.WaitForInput(MovementState::NormalAttack)) << "the new fight opens with an attack";
}

TEST(ChickenFightTest, NoThanksLosesTheLevelAndOtherPlacementsAreIgnored) {
    ChickenFightGame f;
    LevelOutcomes outcomes;
    ui::RewardedOptionPopupVariantUI* offer = LoseAndAwaitOffer(f);
    ASSERT_NE(offer, nullptr);
    // Somebody else's video: not this duel's business.
    services::CV_AdUtility::OnRewardedAdWatched.Raise("unit", "WaterBall", services::AdResult::REWARD);
    // Both results are raised, since a duel that ignored the placement would restart on the reward
    // or lose the level on the close. The checks below rule out both.
    services::CV_AdUtility::OnRewardedAdWatched.Raise("unit", "WaterBall", services::AdResult::CLOSE);
    f.game.RunFrames(2);
    EXPECT_EQ(outcomes.restarted, 0);
    EXPECT_TRUE(outcomes.completed.empty());

    f.game.Tap(*offer->NoThanksButton());
    ASSERT_TRUE(f.game.RunUntil([&] { return !outcomes.completed.empty(); }, 2));
    // Refusing gives one single loss and, as the next check shows, no restart beside it.
    EXPECT_EQ(outcomes.completed, std::vector<bool>{false});
    EXPECT_EQ(outcomes.restarted, 0);
}

TEST(ChickenFightTest, AVideoClosedEarlyLosesTheLevel) {
    // The outcome is fixed while the services are set up: no video reaches its reward and every
    // one is closed early.
    ChickenFightGame f({core::LevelIDs::Fa}, [](services::ConveyoOptions& options) {
        options.sdk.ads.rewardProbability = 0.0;
        options.sdk.ads.closeProbability = 1.0;
    });
    LevelOutcomes outcomes;
    ui::RewardedOptionPopupVariantUI* offer = LoseAndAwaitOffer(f);
    ASSERT_NE(offer, nullptr);
    f.game.Tap(*offer->RetryButton());
    // The loss can come only after the video has been shown and closed, so the limit is much
    // longer than for a plain refusal.
    ASSERT_TRUE(f.game.RunUntil([&] { return !outcomes.completed.empty(); }, 15));
    EXPECT_EQ(outcomes.completed, std::vector<bool>{false});
    EXPECT_EQ(outcomes.restarted, 0);
}

}  // namespace
}  // namespace tidepool::minigames::chicken_fight
