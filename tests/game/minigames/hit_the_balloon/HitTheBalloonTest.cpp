// Hit the Balloon on the whole start-up scene: the timed taps, the money, the jump-hit win, the fall and the
// second chance, and the pending work of an indicator that must never reach the next balloon.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Subscription.h"
#include "engine/render/Camera.h"
#include "game/core/GameDataManager.h"
#include "game/core/LevelManager.h"
#include "game/minigames/hit_the_balloon/HitTheWaterBalloonBalloon.h"
#include "game/minigames/hit_the_balloon/HitTheWaterBalloonCharacter.h"
#include "game/ui/UIManager.h"
#include "sdk/haptics/LocalHaptics.h"
#include "services/CV_AdUtility.h"
#include "tests/game/SecondChance.h"
#include "tests/game/minigames/hit_the_balloon/HitTheBalloonTestSupport.h"

namespace tidepool::minigames::hit_the_balloon::testing {
namespace {

using core::LevelManager;
using Bar = HitTheWaterBalloonBar;

// The length the tests take for one frame. It turns frame counts into seconds and sets the small
// margins around each timed event.
constexpr double kFrame = 1.0 / 60.0;

// What the level flow said, with the frame of each.
struct Heard {
    // The handlers keep this object's address, so it has to stay where it was made. It is created
    // after the game world in each test and therefore destroyed before it, which keeps the world
    // reference valid.
    explicit Heard(engine::World& world) : _world(world) {
        _subs += LevelManager::Scored.Subscribe([this](int amount) { scored.push_back(amount); });
        _subs += LevelManager::LevelSessionCompleted.Subscribe([this](bool ok) {
            completed.push_back(ok);
            completedFrame = _world.Time().FrameCount();
        });
        _subs += LevelManager::LevelRestarted.Subscribe([this] { ++restarted; });
    }
    std::vector<int> scored;
    std::vector<bool> completed;
    // Stays -1 until a completion is heard, and then holds the frame of the latest one.
    long completedFrame = -1;
    int restarted = 0;

private:
    engine::World& _world;
    // Declared last, so it is destroyed first, while the lists its handlers write to still exist.
    engine::Subscriptions _subs;
};

// The first tap of the game: it only starts the indicator.
void StartIndicator(GameTestWorld& game) {
    Finger(game).Tap();
    game.RunFrames(1);  // the indicator's state is current from the next animation update on
}

// Plays balloons good taps as soon as the indicator is green.
void HitBalloons(GameTestWorld& game, int balloons) {
    // A failed ASSERT leaves only this helper. The calling test is marked as failed but runs on
    // with its next line.
    for (int i = 0; i < balloons; ++i) {
        ASSERT_TRUE(RunUntilGreen(game)) << "balloon " << i;
        Finger(game).Tap();
    }
}

// Loses the attempt with a tap in the indicator's first half, then lets the fall end.
void LoseAtFirstBalloon(GameTestWorld& game) {
    StartIndicator(game);
    // Makes sure the tap really falls in the first half; a later one would score and the attempt
    // would not be lost.
    ASSERT_LT(BarTime(*RunningBalloonGame()), Bar::kGreenFraction);
    Finger(game).Tap();
    ASSERT_TRUE(RunningBalloonGame()->GameFinished());
    // The finish flag is set on the tap itself, but the offer waits for the fall to end, so
    // callers get control back only with the popup open.
    ASSERT_TRUE(game.RunUntil(
        [] { return ui::UIManager::ActivePopupType() == ui::PopupTypes::RewardedOptionPopup; }, 2.0));
}

TEST(HitTheBalloonTest, XaOfTheLevelTablePlaysThreeBalloonsOneWalkApart) {
    GameTestWorld::Options options;
    options.miniGames = {HitTheBalloonTemplate()};
    // Limits the run to one level, so the variant comes from the level table's entry for Xa and
    // not from the order of play.
    options.levelOrder = std::vector<core::LevelIDs>{core::LevelIDs::Xa};
    GameTestWorld game(options);
    HitTheWaterBalloonMiniGameManager* balloon = RunningBalloonGame();
    ASSERT_NE(balloon, nullptr);
    EXPECT_EQ(balloon->VariantName(), "Xa");
    ASSERT_EQ(balloon->BalloonCount(), 3);
    // One entry per balloon. Despite the name these are waiting times in seconds, and later tests
    // pass them to RunFor as such.
    EXPECT_EQ(balloon->Percentages().size(), 3u);
    EXPECT_TRUE(balloon->HideRestartButton());
    EXPECT_FALSE(balloon->HasOwnRestartSystem());
    EXPECT_NE(balloon->MiniGameCanvas(), nullptr);
    EXPECT_TRUE(LevelManager::Session().HasSession());
    EXPECT_TRUE(balloon->Bar()->IsShown()) << "the first bar is up before any tap";
    EXPECT_FALSE(balloon->GameStarted());
    // Distances are measured from the character, so the first balloon is level with it, the second
    // one walk ahead and the third two.
    const float startZ = balloon->Character()->transform().Position().z;
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(balloon->Balloons()[static_cast<size_t>(i)]->transform().Position().z - startZ,
                    HitTheWaterBalloonCharacter::kWalkDistance * static_cast<float>(i), 1e-4f);
    EXPECT_EQ(game.ErrorCount(), 0);
}

TEST(HitTheBalloonTest, GoodTapsEarnTwentyFiveEachAndTheLevelCompletesAfterTheJumpHit) {
    GameTestWorld game(BalloonLevels());
    Heard heard(game.World());
    HitTheWaterBalloonMiniGameManager* balloon = RunningBalloonGame();
    // Taken before the first tap, while the character still stands at the first balloon.
    const engine::Vector3 cameraStart = balloon->MiniGameCamera()->transform().Position();

    StartIndicator(game);
    EXPECT_TRUE(balloon->GameStarted());
    EXPECT_TRUE(heard.scored.empty()) << "the first tap never scores";
    EXPECT_TRUE(BarIn(*balloon, Bar::kScaleState));

    // Only two here, because the last balloon is played by hand below: its pop comes after a delay
    // and its tap starts the jump-hit.
    HitBalloons(game, 2);
    EXPECT_EQ(heard.scored, (std::vector<int>{25, 25}));
    EXPECT_TRUE(balloon->Balloons()[0]->IsPopped());
    EXPECT_TRUE(balloon->Balloons()[1]->IsPopped());
    EXPECT_FALSE(balloon->Balloons()[2]->IsPopped());

    ASSERT_TRUE(RunUntilGreen(game));
    EXPECT_FALSE(balloon->Character()->IsWalking()) << "the walk ends before the next tap can count";
    // Three balloons need only two walks, as the first is hit from the starting position.
    EXPECT_NEAR(balloon->MiniGameCamera()->transform().Position().z - cameraStart.z,
                2 * HitTheWaterBalloonCharacter::kWalkDistance, 1e-3f)
        << "the camera walked along to the last balloon";
    Finger(game).Tap();
    // The starting point for the finish time measured below.
    const long lastTap = game.World().Time().FrameCount();
    // The money for the last balloon comes with the tap, although the balloon itself pops later.
    // Three taps at 25 make 75.
    EXPECT_EQ(heard.scored, (std::vector<int>{25, 25, 25}));
    EXPECT_EQ(LevelManager::Session().Score(), 75);
    // Stops two frames short of the pop delay, and the run below goes on to two frames past it.
    // Together they hold the pop to within about two frames of its set time.
    game.RunFor(HitTheWaterBalloonMiniGameManager::kLastPopDelay - 2 * kFrame);
    EXPECT_FALSE(balloon->Balloons()[2]->IsPopped()) << "the last balloon pops as the jump-hit reaches it";
    game.RunFor(4 * kFrame);
    EXPECT_TRUE(balloon->Balloons()[2]->IsPopped());
    // The pop does not end the game; the jump-hit is still playing.
    EXPECT_FALSE(balloon->GameFinished());

    ASSERT_TRUE(game.RunUntil([&] { return !heard.completed.empty(); }, 4.0));
    EXPECT_EQ(heard.completed, std::vector<bool>{true});
    // Jump-hit (1 s, heard a frame after it is played), then the finish delay, then the system's live half
    // second behind the picture.
    const double seconds = static_cast<double>(heard.completedFrame - lastTap) * kFrame;
    // Adds up the jump-hit, the finish delay and the system's half second. The tolerance of three
    // frames (0.05 s) covers events that are heard a frame after they happen.
    EXPECT_NEAR(seconds, 1.0 + HitTheWaterBalloonMiniGameManager::kFinishDelay + 0.5, 3 * kFrame);
    EXPECT_EQ(core::GameDataManager::Score(), 75) << "the level banks what the balloons earned";
    EXPECT_EQ(game.ErrorCount(), 0);
}

TEST(HitTheBalloonTest, TapsWhileNoTapIsAwaitedAreIgnored) {
    GameTestWorld game(BalloonLevels());
    Heard heard(game.World());
    HitTheWaterBalloonMiniGameManager* balloon = RunningBalloonGame();
    StartIndicator(game);
    HitBalloons(game, 1);
    // A good tap closes the input at once, which is what makes the taps below extra ones.
    ASSERT_FALSE(balloon->WaitingForInput());
    // While the next bar comes in and the character walks.
    Finger(game).Tap();
    game.RunFrames(5);
    Finger(game).Tap();
    // An ignored tap must neither score nor count as too early.
    EXPECT_FALSE(balloon->GameFinished());
    EXPECT_EQ(heard.scored, std::vector<int>{25});
    // The extra taps must not have upset the round either: the second balloon can still be hit in
    // the usual way.
    HitBalloons(game, 1);
    EXPECT_EQ(heard.scored, (std::vector<int>{25, 25}));
}

TEST(HitTheBalloonTest, ATapAsTheIndicatorSettlesStillScores) {
    GameTestWorld game(BalloonLevels());
    Heard heard(game.World());
    HitTheWaterBalloonMiniGameManager* balloon = RunningBalloonGame();
    StartIndicator(game);
    ASSERT_TRUE(game.RunUntil([&] { return balloon->Bar()->ScaleCompleted(); }, 3.0));
    // The bar idles now, early in its idle state: it is the settled indicator that makes the tap good.
    EXPECT_TRUE(BarIn(*balloon, Bar::kIdleState));
    // This is what gives the case its point. The bar's time starts again with the idle state, so a
    // rule that looked at the time alone would refuse this tap as too early.
    EXPECT_LT(BarTime(*balloon), Bar::kGreenFraction);
    Finger(game).Tap();
    EXPECT_EQ(heard.scored, std::vector<int>{25});
    EXPECT_FALSE(balloon->GameFinished());
}

TEST(HitTheBalloonTest, NoTapWithinTheWaitingTimeAfterTheIndicatorSettledFails) {
    GameTestWorld game(BalloonLevels());
    HitTheWaterBalloonMiniGameManager* balloon = RunningBalloonGame();
    const sdk::LocalHaptics& haptics = *game.Scene().haptics;
    StartIndicator(game);
    ASSERT_TRUE(game.RunUntil([&] { return balloon->Bar()->ScaleCompleted(); }, 3.0));
    // The first balloon's own waiting time, counted from the moment the indicator settles.
    const float wait = balloon->Percentages()[0];
    // Two frames before the time runs out the game must still be open. The three frames run below
    // end one frame past it, when it must have failed.
    game.RunFor(wait - 2 * kFrame);
    EXPECT_FALSE(balloon->GameFinished());
    game.RunFor(3 * kFrame);
    EXPECT_TRUE(balloon->GameFinished());
    EXPECT_EQ(haptics.LastPulse(), sdk::HapticTypes::Warning);
    EXPECT_TRUE(game.RunUntil(
        [] { return ui::UIManager::ActivePopupType() == ui::PopupTypes::RewardedOptionPopup; }, 2.0))
        << "the fall ends in the second-chance offer";
}

TEST(HitTheBalloonTest, TheLightPulsesStartHalfwayThroughTheIndicatorAndStopOnTheTap) {
    GameTestWorld game(BalloonLevels());
    HitTheWaterBalloonMiniGameManager* balloon = RunningBalloonGame();
    const sdk::LocalHaptics& haptics = *game.Scene().haptics;
    StartIndicator(game);
    // The pulses are compared with this count, so any that came earlier don't matter.
    const int before = haptics.PulseCount();
    // Stops at 0.45, just short of halfway, so that the frame on which the condition is met cannot
    // already hold the first pulse.
    ASSERT_TRUE(game.RunUntil([&] { return BarTime(*balloon) >= 0.45f; }, 3.0));
    EXPECT_EQ(haptics.PulseCount(), before) << "no pulse in the first half";
    game.RunFor(0.5);
    // Asks for a minimum and not an exact number, since how many pulses fit depends on the frame
    // on which the train starts.
    EXPECT_GE(haptics.PulseCount() - before, 3);
    EXPECT_EQ(haptics.LastPulse(), sdk::HapticTypes::LightImpact);
    Finger(game).Tap();
    // Read after the tap, so a pulse given by the tap itself is already counted and only later
    // ones would show.
    const int atTap = haptics.PulseCount();
    game.RunFor(0.35);  // less than the hit's swing, whose end pulses success
    EXPECT_EQ(haptics.PulseCount(), atTap);
}

// A tap in the indicator's first half fails at once; the halfway pulses it would have started never come.
TEST(HitTheBalloonTest, ATapTooEarlyFailsAndNoPulseTrainOutlivesIt) {
    GameTestWorld game(BalloonLevels());
    HitTheWaterBalloonMiniGameManager* balloon = RunningBalloonGame();
    const sdk::LocalHaptics& haptics = *game.Scene().haptics;
    LoseAtFirstBalloon(game);
    EXPECT_FALSE(balloon->Balloons()[0]->IsPopped());
    // Taken once the offer is open, so the warning pulse of the failure is already included.
    const int afterFail = haptics.PulseCount();
    // As long as the other tests allow for an indicator to settle, so a pulse train left over from
    // it would have time to show.
    game.RunFor(3.0);
    EXPECT_EQ(haptics.PulseCount(), afterFail);
    EXPECT_EQ(haptics.LastPulse(), sdk::HapticTypes::Warning);
}

// A good tap leaves the last indicator's end and time-out behind; neither may touch the next balloon.
TEST(HitTheBalloonTest, AGoodTapLeavesNothingPendingForTheNextBalloon) {
    struct Case {
        const char* name;
        // Chooses the moment of the first tap, and with it which leftover would still be pending
        // afterwards.
        std::function<bool(const HitTheWaterBalloonMiniGameManager&)> tapWhen;
    };
    const Case cases[] = {
        // The old time-out had nearly all its waiting time left.
        {"just after the indicator settled", [](const auto& g) { return g.Bar()->ScaleCompleted(); }},
        // The old "ScaleDown" end was still most of a second away.
        {"as soon as the indicator is green", [](const auto& g) { return g.Bar()->IsIndicatorInGreen(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameTestWorld game(BalloonLevels());
        Heard heard(game.World());
        HitTheWaterBalloonMiniGameManager* balloon = RunningBalloonGame();
        StartIndicator(game);
        ASSERT_TRUE(game.RunUntil([&] { return c.tapWhen(*balloon); }, 4.0));
        Finger(game).Tap();
        ASSERT_EQ(heard.scored, std::vector<int>{25});
        // The time-out must be gone as soon as the tap has scored, not only when the next bar
        // comes in.
        EXPECT_FALSE(balloon->Bar()->HasPendingTimeOut());

        // The next indicator runs its whole length, and then its own waiting time, untouched.
        ASSERT_TRUE(game.RunUntil([&] { return balloon->WaitingForInput(); }, 2.0));
        // The input opens a frame before the bar's new state is current, so the state can be read
        // only after one more frame.
        game.RunFrames(1);
        ASSERT_TRUE(BarIn(*balloon, Bar::kScaleState));
        // Remembers a cut on any frame, even if the bar looks right again later. A leftover end
        // would show as an indicator that settles early or leaves its state before its time
        // reaches 1.
        bool cutShort = false;
        // Also stops when the game finishes, so a leftover time-out that fails the round ends the
        // loop and is reported by the checks below.
        while (BarTime(*balloon) < 1.f && !balloon->GameFinished()) {
            cutShort = cutShort || balloon->Bar()->ScaleCompleted() || !BarIn(*balloon, Bar::kScaleState);
            game.RunFrames(1);
        }
        EXPECT_FALSE(cutShort);
        ASSERT_TRUE(
            game.RunUntil([&] { return balloon->Bar()->ScaleCompleted() || balloon->GameFinished(); }, 1.0));
        // Waits until three frames before the second balloon's own time runs out. The first
        // balloon's time-out, had it survived, would be due by its own earlier clock.
        game.RunFor(balloon->Percentages()[1] - 3 * kFrame);
        EXPECT_FALSE(balloon->GameFinished()) << "failed before the second balloon's waiting time ran out";
        // The tap is still in time and has to score, which shows that the second round stayed open
        // to its end.
        Finger(game).Tap();
        EXPECT_EQ(heard.scored, (std::vector<int>{25, 25}));
    }
}

// The answers to the second-chance offer after a fall.
TEST(HitTheBalloonTest, TheSecondChanceRestartsOnAWatchedVideoAndEndsTheLevelOtherwise) {
    // Runs the same lost attempt against each answer in the shared table. The entry sets up the
    // video before the game starts, and its restarts flag tells which ending to expect.
    for (const tidepool::testing::SecondChanceCase& c : tidepool::testing::kSecondChanceCases) {
        SCOPED_TRACE(c.name);
        GameTestWorld game(BalloonLevels([&](services::ConveyoOptions& options) {
            tidepool::testing::SetUpVideo(options, c);
        }));
        Heard heard(game.World());
        // A reference that turns empty when its object is destroyed. A plain pointer could not be
        // checked after the restart.
        engine::Ref<HitTheWaterBalloonMiniGameManager> first(RunningBalloonGame());
        StartIndicator(game);
        // Earns 25 first, so that there is money to lose when the attempt is restarted.
        HitBalloons(game, 1);
        // The second balloon: tapped in the first half of its indicator.
        ASSERT_TRUE(game.RunUntil([&] { return first->WaitingForInput(); }, 2.0));
        // Two frames are enough for the indicator to be running while still far from its green
        // half.
        game.RunFrames(2);
        Finger(game).Tap();
        ASSERT_TRUE(first->GameFinished());
        ASSERT_TRUE(game.RunUntil(
            [] { return ui::UIManager::ActivePopupType() == ui::PopupTypes::RewardedOptionPopup; }, 2.0));
        EXPECT_TRUE(heard.completed.empty()) << "the offer comes before any end";

        ASSERT_TRUE(tidepool::testing::AnswerSecondChance(game, c));
        // Waits for either ending, so a wrong one is reported by the checks below and not as a
        // time-out.
        ASSERT_TRUE(game.RunUntil([&] { return heard.restarted > 0 || !heard.completed.empty(); }, 10.0));

        if (c.restarts) {
            EXPECT_EQ(heard.restarted, 1);
            EXPECT_TRUE(heard.completed.empty());
            EXPECT_FALSE(first) << "the lost attempt's copy is gone";
            // Has to be looked up again, because the restart builds a new copy of the game.
            HitTheWaterBalloonMiniGameManager* again = RunningBalloonGame();
            ASSERT_NE(again, nullptr);
            EXPECT_EQ(again->VariantName(), "Xa");
            EXPECT_FALSE(again->GameStarted());
            EXPECT_EQ(LevelManager::Session().Score(), 0) << "the lost attempt's money is dropped";
        } else {
            EXPECT_EQ(heard.restarted, 0);
            // Exactly one completion, and a failed one; a second event would make the list longer
            // and fail the comparison.
            EXPECT_EQ(heard.completed, std::vector<bool>{false});
        }
        EXPECT_EQ(game.ErrorCount(), 0);
    }
}

TEST(HitTheBalloonTest, AnotherPlacementsVideoOutcomeIsIgnored) {
    GameTestWorld game(BalloonLevels());
    Heard heard(game.World());
    LoseAtFirstBalloon(game);
    // Delivers a full reward and close straight to the handler, but under a placement other than
    // this game's offer. The attempt is lost and the offer open at this point, so a handler that
    // ignored the placement name would restart the level.
    services::CV_AdUtility::HandleRewardedAdShow("rew-1", "CrossRoadRewarded", services::AdResult::REWARD);
    services::CV_AdUtility::HandleRewardedAdShow("rew-1", "CrossRoadRewarded", services::AdResult::CLOSE);
    // Gives a wrongly accepted outcome a second to show itself before the checks.
    game.RunFor(1.0);
    EXPECT_EQ(heard.restarted, 0);
    EXPECT_TRUE(heard.completed.empty());
    // The offer must still be open, so the player can answer it.
    EXPECT_EQ(ui::UIManager::ActivePopupType(), ui::PopupTypes::RewardedOptionPopup);
}

}  // namespace
}  // namespace tidepool::minigames::hit_the_balloon::testing
