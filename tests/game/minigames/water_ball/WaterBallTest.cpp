// Water Ball on the whole start-up scene: the timing bar and its zone mode, the good throw that wins 50, the
// misses that count the throws down to the second-chance offer and its answers, and the target's walk,
// which a dodge must leave running exactly once.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "game/core/GameDataManager.h"
#include "game/core/VibrationManager.h"
#include "services/CV_AdUtility.h"
#include "tests/game/SecondChance.h"
#include "tests/game/minigames/water_ball/WaterBallGame.h"

namespace tidepool::minigames::water_ball::testing {
namespace {

using core::LevelManager;
using Bar = WaterBallMatchBar;
using Manager = WaterBallMiniGameManager;

constexpr double kFrame = 1.0 / 60.0;

TEST(WaterBallTest, KaSetsUpThePoolWithThreeThrowsAndTheBarStartsAtItsLeftEnd) {
    WaterBallGame f;
    Manager* game = WaterBallGame::Manager();
    ASSERT_NE(game, nullptr);
    EXPECT_EQ(game->GameType(), core::MiniGameTypes::WaterBall);
    EXPECT_TRUE(game->HideRestartButton());
    EXPECT_FALSE(game->HasOwnRestartSystem());
    EXPECT_NE(game->MiniGameCanvas(), nullptr);
    EXPECT_TRUE(LevelManager::Session().HasSession());
    EXPECT_EQ(game->MoveCounterText(), "3/3");
    EXPECT_EQ(game->AllMatchCount(), 3);
    EXPECT_EQ(game->CurrentMatchCount(), 0);
    EXPECT_FALSE(WaterBallGame::Bar().IsShown()) << "the thrower picks the ball up first";
    EXPECT_TRUE(game->Green()->IsWalking());

    ASSERT_TRUE(f.game.RunUntil([] { return WaterBallGame::Bar().WaitingForInput(); }, 3.0));
    const Bar& bar = WaterBallGame::Bar();
    EXPECT_TRUE(bar.IsShown());
    EXPECT_FLOAT_EQ(bar.IndicatorX(), -10.f);
    EXPECT_FLOAT_EQ(bar.ZoneLeft(), -5.f);
    EXPECT_FLOAT_EQ(bar.ZoneRight(), 5.f);
    EXPECT_FLOAT_EQ(bar.PassTime(), Bar::kPassTime);
    EXPECT_FALSE(bar.Slowed());
    f.game.RunFor(0.2);
    EXPECT_GT(bar.IndicatorX(), -10.f) << "and slides towards the right end";
    EXPECT_EQ(f.Complaints(), 0);
}

// The zone mode: green, light pulses and a slower pass inside, red and the normal pace outside. The pass
// inside takes 1 s for the first throw, 1.5 s for the second and 2 s for the third.
TEST(WaterBallTest, TheIndicatorSlowsInTheZoneByHalfASecondForEveryMissedThrow) {
    WaterBallGame f;
    const Bar& bar = WaterBallGame::Bar();
    for (int throwIndex = 0; throwIndex < 3; ++throwIndex) {
        SCOPED_TRACE(throwIndex);
        ASSERT_TRUE(f.game.RunUntil([&] { return bar.WaitingForInput() && bar.Slowed(); }, 5.0));
        EXPECT_TRUE(bar.IsIndicatorInGreen());
        EXPECT_FLOAT_EQ(bar.PassTime(), 1.f + 0.5f * static_cast<float>(throwIndex));
        const int inZone = f.Haptics().PulseCount();
        f.game.RunFor(0.3);
        EXPECT_GE(f.Haptics().PulseCount() - inZone, 2) << "pulses while in the zone";
        EXPECT_EQ(f.Haptics().LastPulse(), sdk::HapticTypes::LightImpact);

        ASSERT_TRUE(f.game.RunUntil([&] { return !bar.Slowed(); }, 5.0));
        EXPECT_FALSE(bar.IsIndicatorInGreen());
        EXPECT_FLOAT_EQ(bar.PassTime(), Bar::kPassTime);
        const int outside = f.Haptics().PulseCount();
        f.game.RunFor(0.2);
        EXPECT_EQ(f.Haptics().PulseCount(), outside) << "no pulse outside the zone";
        if (throwIndex < 2) {
            ASSERT_TRUE(f.MissAndWait());
        }
    }
}

TEST(WaterBallTest, TheIndicatorIsGreenInTheZoneAndRedOutside) {
    WaterBallGame f;
    const Bar& bar = WaterBallGame::Bar();
    ASSERT_TRUE(f.game.RunUntil([&] { return bar.WaitingForInput(); }, 3.0));
    const engine::Color red = bar.IndicatorColor();
    ASSERT_TRUE(f.game.RunUntil([&] { return bar.Slowed(); }, 3.0));
    const engine::Color green = bar.IndicatorColor();
    EXPECT_NE(green, red);
    ASSERT_TRUE(f.game.RunUntil([&] { return !bar.Slowed(); }, 3.0));
    EXPECT_EQ(bar.IndicatorColor(), red);
}

TEST(WaterBallTest, AGoodTapThrowsAtTheTargetEarnsFiftyAndWins) {
    WaterBallGame f;
    Manager* game = WaterBallGame::Manager();
    const GreenGuy& green = *game->Green();
    ASSERT_TRUE(f.TapInZone());
    const long tapFrame = f.game.World().Time().FrameCount();
    EXPECT_FALSE(WaterBallGame::Bar().WaitingForInput());
    f.game.RunFrames(1);
    EXPECT_TRUE(WaterBallGame::IsIn(WaterBallGame::PurpleAnimator(), PurpleGuy::kThrowToGreenState));

    // The money comes as the ball reaches the target, halfway through the throw.
    f.game.RunFor(0.5);
    EXPECT_TRUE(f.scored.empty());
    ASSERT_TRUE(f.game.RunUntil([&] { return !f.scored.empty(); }, 0.3));
    EXPECT_EQ(f.scored, std::vector<int>{Manager::kScore});
    EXPECT_EQ(LevelManager::Session().Score(), 50);
    EXPECT_FALSE(green.KeepLooping());
    EXPECT_FALSE(green.IsWalking());
    f.game.RunFrames(1);
    EXPECT_TRUE(WaterBallGame::IsIn(WaterBallGame::GreenAnimator(), GreenGuy::kGettingHitState));
    EXPECT_FALSE(WaterBallGame::Bar().IsShown()) << "the bar went as the ball was thrown";
    ASSERT_TRUE(f.game.RunUntil([&] { return green.SplashObject()->ActiveSelf(); }, 1.5))
        << "the target falls with a splash";

    ASSERT_TRUE(f.game.RunUntil(
        [] { return WaterBallGame::IsIn(WaterBallGame::PurpleAnimator(), PurpleGuy::kVictoryState); }, 2.0));
    EXPECT_EQ(f.Haptics().LastPulse(), sdk::HapticTypes::Success);
    EXPECT_TRUE(WaterBallGame::IsIn(WaterBallGame::GreenAnimator(), GreenGuy::kGettingHitState))
        << "the target never walks again";

    ASSERT_TRUE(f.game.RunUntil([&] { return !f.completed.empty(); }, 3.0));
    EXPECT_EQ(f.completed, std::vector<bool>{true});
    // The throw to the hit (0.6 s), the hit (1.4 s), 70 % of the victory (0.84 s), the live half second
    // behind the picture; each wait starts a frame after its state is played.
    const double seconds = static_cast<double>(f.game.World().Time().FrameCount() - tapFrame) * kFrame;
    EXPECT_NEAR(seconds, 0.6 + 1.4 + 0.84 + 0.5, 6 * kFrame);
    EXPECT_EQ(core::GameDataManager::Score(), 50) << "the level banks what the throw earned";
    EXPECT_EQ(f.scored, std::vector<int>{50});
    EXPECT_EQ(f.Complaints(), 0);
}

TEST(WaterBallTest, TheWinIsWorthFiftyWhateverTheThrowsUsed) {
    for (int misses = 0; misses < 3; ++misses) {
        SCOPED_TRACE(misses);
        WaterBallGame f;
        for (int i = 0; i < misses; ++i) ASSERT_TRUE(f.MissAndWait());
        ASSERT_TRUE(f.TapInZone());
        ASSERT_TRUE(f.game.RunUntil([&] { return !f.completed.empty(); }, 6.0));
        EXPECT_EQ(f.completed, std::vector<bool>{true});
        EXPECT_EQ(f.scored, std::vector<int>{50});
        EXPECT_EQ(core::GameDataManager::Score(), 50);
    }
}

// Where the indicator is when the tap is judged decides the throw; the zone's edges count as in.
TEST(WaterBallTest, ATapIsJudgedByWhereTheIndicatorIs) {
    struct Case {
        float x;
        const char* thrown;
    };
    const Case cases[] = {
        {-5.f, PurpleGuy::kThrowToGreenState},  {5.f, PurpleGuy::kThrowToGreenState},
        {0.f, PurpleGuy::kThrowToGreenState},   {-5.05f, PurpleGuy::kThrowToPoolLeftState},
        {-10.f, PurpleGuy::kThrowToPoolLeftState}, {5.05f, PurpleGuy::kThrowToPoolRightState},
        {10.f, PurpleGuy::kThrowToPoolRightState},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.x);
        WaterBallGame f;
        const Bar& bar = WaterBallGame::Bar();
        ASSERT_TRUE(f.game.RunUntil([&] { return bar.WaitingForInput(); }, 3.0));
        engine::Transform& indicator = bar.Indicator()->transform();
        indicator.SetLocalPosition({c.x, indicator.LocalPosition().y, indicator.LocalPosition().z});
        f.Tap();
        EXPECT_FLOAT_EQ(bar.IndicatorX(), c.x) << "the tap stopped the indicator where it was";
        f.game.RunFrames(1);
        EXPECT_TRUE(WaterBallGame::IsIn(WaterBallGame::PurpleAnimator(), c.thrown));
    }
}

TEST(WaterBallTest, EveryMissCountsDownTheThrowsAndTheThirdOpensTheOffer) {
    WaterBallGame f;
    Manager* game = WaterBallGame::Manager();
    const char* texts[] = {"2/3", "1/3", "0/3"};
    for (int miss = 0; miss < 3; ++miss) {
        SCOPED_TRACE(miss);
        ASSERT_TRUE(miss % 2 == 0 ? f.TapLeft() : f.TapRight());
        EXPECT_EQ(f.Haptics().LastPulse(), sdk::HapticTypes::Warning);
        EXPECT_EQ(game->MoveCounterText(), miss == 0 ? "3/3" : texts[miss - 1]) << "counted when the throw ends";
        ASSERT_TRUE(f.game.RunUntil(
            [] { return WaterBallGame::IsIn(WaterBallGame::GreenAnimator(), GreenGuy::kDodgeState); }, 1.0))
            << "the target dodges";
        ASSERT_TRUE(f.game.RunUntil([&] { return game->CurrentMatchCount() == miss + 1; }, 2.0));
        EXPECT_EQ(game->MoveCounterText(), texts[miss]);
        if (miss < 2) {
            EXPECT_FALSE(WaterBallGame::PopupOpen());
            ASSERT_TRUE(f.game.RunUntil([] { return WaterBallGame::Bar().WaitingForInput(); }, 3.0))
                << "a new ball, a new bar";
        }
    }
    ASSERT_TRUE(f.game.RunUntil(WaterBallGame::PopupOpen, 1.0));
    f.game.RunFor(2.0);
    EXPECT_TRUE(f.completed.empty()) << "the offer waits for an answer";
    EXPECT_TRUE(f.scored.empty());
    EXPECT_FALSE(WaterBallGame::Bar().WaitingForInput());
    EXPECT_EQ(f.Complaints(), 0);
}

TEST(WaterBallTest, TapsWhileNoTapIsAwaitedAreIgnoredButStopThePulses) {
    WaterBallGame f;
    Manager* game = WaterBallGame::Manager();
    f.Tap();  // during the first pick-up
    ASSERT_TRUE(f.game.RunUntil([] { return WaterBallGame::Bar().IsShown(); }, 2.0));
    f.Tap();  // while the bar comes in
    EXPECT_FALSE(WaterBallGame::Bar().WaitingForInput());
    EXPECT_TRUE(f.game.RunUntil([] { return WaterBallGame::Bar().WaitingForInput(); }, 1.0))
        << "the early taps threw nothing";
    EXPECT_EQ(game->CurrentMatchCount(), 0);

    ASSERT_TRUE(f.TapLeft());
    f.game.RunFrames(3);
    core::VibrationManager::TriggerVibration({sdk::HapticTypes::MediumImpact}, false, 1.f, false);
    f.game.RunFor(0.25);
    f.Tap();  // during the throw
    const int pulses = f.Haptics().PulseCount();
    f.game.RunFor(0.3);
    EXPECT_EQ(f.Haptics().PulseCount(), pulses) << "the tap stopped the train";
    ASSERT_TRUE(f.game.RunUntil([&] { return game->CurrentMatchCount() > 0; }, 2.0));
    EXPECT_EQ(game->CurrentMatchCount(), 1) << "one throw, one miss";
}

TEST(WaterBallTest, TheSecondChanceRestartsOnAWatchedVideoAndEndsTheLevelOtherwise) {
    for (const tidepool::testing::SecondChanceCase& c : tidepool::testing::kSecondChanceCases) {
        SCOPED_TRACE(c.name);
        WaterBallGame f([&](services::ConveyoOptions& options) {
            tidepool::testing::SetUpVideo(options, c);
        });
        engine::Ref<Manager> first(WaterBallGame::Manager());
        for (int miss = 0; miss < 3; ++miss) ASSERT_TRUE(f.MissAndWait());
        ASSERT_TRUE(f.game.RunUntil(WaterBallGame::PopupOpen, 1.0));

        ASSERT_TRUE(tidepool::testing::AnswerSecondChance(f.game, c));
        ASSERT_TRUE(f.game.RunUntil([&] { return f.restarted > 0 || !f.completed.empty(); }, 10.0));

        if (c.restarts) {
            EXPECT_EQ(f.restarted, 1);
            EXPECT_TRUE(f.completed.empty());
            EXPECT_FALSE(first) << "the lost attempt's copy is gone";
            Manager* again = WaterBallGame::Manager();
            ASSERT_NE(again, nullptr);
            EXPECT_EQ(again->CurrentMatchCount(), 0);
            EXPECT_EQ(again->MoveCounterText(), "3/3");
            ASSERT_TRUE(f.TapInZone()) << "the new attempt plays";
            ASSERT_TRUE(f.game.RunUntil([&] { return !f.completed.empty(); }, 6.0));
            EXPECT_EQ(f.completed, std::vector<bool>{true});
            EXPECT_EQ(core::GameDataManager::Score(), 50);
        } else {
            EXPECT_EQ(f.restarted, 0);
            EXPECT_EQ(f.completed, std::vector<bool>{false});
            EXPECT_EQ(core::GameDataManager::Score(), 0);
        }
        EXPECT_EQ(f.Complaints(), 0);
    }
}

TEST(WaterBallTest, AnotherPlacementsVideoOutcomeIsIgnored) {
    WaterBallGame f;
    for (int miss = 0; miss < 3; ++miss) ASSERT_TRUE(f.MissAndWait());
    ASSERT_TRUE(f.game.RunUntil(WaterBallGame::PopupOpen, 1.0));
    services::CV_AdUtility::HandleRewardedAdShow("rew-1", "HitTheWaterBalloon", services::AdResult::REWARD);
    services::CV_AdUtility::HandleRewardedAdShow("rew-1", "HitTheWaterBalloon", services::AdResult::CLOSE);
    f.game.RunFor(1.0);
    EXPECT_EQ(f.restarted, 0);
    EXPECT_TRUE(f.completed.empty());
    EXPECT_TRUE(WaterBallGame::PopupOpen());
}

// A dodge stops the walk and starts it again when it ends. Were the walk's way back a wait of its own,
// outside the handle the dodge stops, a dodge during the way back would leave it running: it would restart
// the new walk part-way through and, from then on, two walks would take turns with the target. Here the
// dodge comes early in the way back, ends well before the way back would have, and the walk that follows
// runs once: its time never jumps, and each half takes the state's length.
TEST(WaterBallTest, ADodgeDuringTheWayBackLeavesExactlyOneWalk) {
    WaterBallGame f;
    const engine::Animator& animator = WaterBallGame::GreenAnimator();
    const GreenGuy& green = *WaterBallGame::Manager()->Green();
    auto walkInfo = [&] { return animator.GetCurrentAnimatorStateInfo(0); };
    auto earlyOnTheWayBack = [&] {
        const engine::AnimatorStateInfo info = walkInfo();
        return info.IsName(GreenGuy::kLoopState) && info.speed < 0 && info.normalizedTime > 0.7f &&
               info.normalizedTime < 0.95f;
    };
    ASSERT_TRUE(f.TapWhen(
        [&](float x) {
            const Bar& bar = WaterBallGame::Bar();
            return (x < bar.ZoneLeft() - 1 || x > bar.ZoneRight() + 1) && earlyOnTheWayBack();
        },
        40.0));
    ASSERT_TRUE(f.game.RunUntil([&] { return walkInfo().IsName(GreenGuy::kDodgeState); }, 1.0));
    ASSERT_TRUE(f.game.RunUntil([&] { return walkInfo().IsName(GreenGuy::kLoopState); }, 2.0));
    EXPECT_TRUE(green.IsWalking());

    const float length = walkInfo().length;
    const int framesPerHalf = static_cast<int>(std::lround(length / kFrame));
    float lastTime = walkInfo().normalizedTime;
    float lastSpeed = walkInfo().speed;
    long lastTurn = f.game.World().Time().FrameCount();
    int jumps = 0;
    std::vector<long> halves;
    for (int frame = 0; frame < 6 * framesPerHalf + 10; ++frame) {
        f.game.RunFrames(1);
        const engine::AnimatorStateInfo info = walkInfo();
        ASSERT_TRUE(info.IsName(GreenGuy::kLoopState));
        // One frame moves the time by 1/60 s of the state's length; a restart from the start moves it more.
        if (std::abs(info.normalizedTime - lastTime) > 3.f * static_cast<float>(kFrame) / length) ++jumps;
        if ((info.speed < 0) != (lastSpeed < 0)) {
            const long now = f.game.World().Time().FrameCount();
            halves.push_back(now - lastTurn);
            lastTurn = now;
        }
        lastTime = info.normalizedTime;
        lastSpeed = info.speed;
    }
    EXPECT_EQ(jumps, 0) << "a second walk restarted the first part-way";
    ASSERT_GE(halves.size(), 5u);
    for (size_t i = 1; i < halves.size(); ++i)  // the first is the way out after the dodge, joined part-way
        EXPECT_NEAR(static_cast<double>(halves[i]), framesPerHalf, 2.0) << "half " << i;
    EXPECT_EQ(f.Complaints(), 0);
}

}  // namespace
}  // namespace tidepool::minigames::water_ball::testing
