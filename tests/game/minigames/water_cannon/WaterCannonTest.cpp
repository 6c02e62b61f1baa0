// The water cannon as Clean the Beach mounts it: the drag rule and its limits, the aim carried from one
// press to the next, the jet shown while the finger is down, and the aim angles pointing the jet.
#include <gtest/gtest.h>

#include "engine/math/Mathf.h"
#include "tests/game/minigames/clean_the_beach/CleanTheBeachPlay.h"

namespace tidepool::minigames::water_cannon {
namespace {

using clean_the_beach::testing::CleanTheBeachPlay;

// Pixels of drag for that many degrees at the default 0.4 degrees per unit of 6 pixels.
constexpr float kPixelsPerDegree = WaterCannonController::kDragUnitPixels / 0.4f;

float Signed(float degrees) {
    return degrees > 180.f ? degrees - 360.f : degrees;
}

engine::Vector2 PivotAngles(const CleanTheBeachPlay& play) {
    const auto& root = play.Cannon().transform();
    return {Signed(root.Find("XObject")->LocalEulerAngles().y),
            Signed(root.Find("XObject/ElevationMount/YObject")->LocalEulerAngles().y)};
}

TEST(WaterCannonTest, DragTurnsTheCannonWithinItsLimitsHoweverFarTheFingerGoes) {
    struct Case {
        engine::Vector2 drag;
        engine::Vector2 angles;
    };
    // The cannon starts straight ahead and 10 degrees down.
    const Case cases[] = {
        {{60, 0}, {4, 10}},        {{-60, 0}, {-4, 10}},        {{0, 60}, {0, 6}},     {{0, -60}, {0, 14}},
        {{3000, 0}, {35, 10}},     {{-3000, 0}, {-35, 10}},     {{0, 3000}, {0, -20}}, {{0, -3000}, {0, 30}},
        {{3000, -3000}, {35, 30}}, {{-3000, 3000}, {-35, -20}},
    };
    for (const Case& c : cases) {
        CleanTheBeachPlay play(0);
        play.PressAndDrag(c.drag);
        play.Frame();
        const engine::Vector2 angles = PivotAngles(play);
        EXPECT_NEAR(angles.x, c.angles.x, 1e-3f) << c.drag.x << ", " << c.drag.y;
        EXPECT_NEAR(angles.y, c.angles.y, 1e-3f) << c.drag.x << ", " << c.drag.y;
        EXPECT_NEAR(play.Cannon().TargetValueX(), c.angles.x, 1e-3f);
        EXPECT_NEAR(play.Cannon().TargetValueY(), c.angles.y, 1e-3f);
    }
}

// The settings a mini-game mounts the cannon with: a lower vertical limit stops the jet higher.
TEST(WaterCannonTest, AimSettingsMoveTheLimits) {
    CleanTheBeachPlay play(0);
    AimSettings settings;
    settings.clampValueYMax = 10;
    settings.distanceToAngleFactor = 0.8f;
    play.Cannon().SetAimSettings(settings);
    play.PressAndDrag({6 * kPixelsPerDegree, -3000});
    play.Frame();
    EXPECT_NEAR(PivotAngles(play).x, 12, 1e-3f) << "twice the degrees per unit";
    EXPECT_NEAR(PivotAngles(play).y, 10, 1e-3f);
}

TEST(WaterCannonTest, TheNextPressCarriesOnFromTheAimThePreviousOneLeft) {
    CleanTheBeachPlay play(0);
    play.PressAndDrag({10 * kPixelsPerDegree, -5 * kPixelsPerDegree});
    play.Up(play.Centre() + engine::Vector2{10 * kPixelsPerDegree, -5 * kPixelsPerDegree});
    EXPECT_NEAR(play.Cannon().LastClickAngles().x, 10, 1e-3f);
    EXPECT_NEAR(play.Cannon().LastClickAngles().y, 15, 1e-3f);
    play.RunFor(1);
    EXPECT_NEAR(PivotAngles(play).x, 10, 1e-3f) << "the aim stays while no finger is down";

    // Anywhere on the screen: only the drag counts.
    play.Down({100, 200});
    play.Frame();
    EXPECT_NEAR(PivotAngles(play).x, 10, 1e-3f) << "a press alone does not move the aim";
    play.MoveFinger({100 + 5 * kPixelsPerDegree, 200});
    play.Frame();
    EXPECT_NEAR(PivotAngles(play).x, 15, 1e-3f);
    EXPECT_NEAR(PivotAngles(play).y, 15, 1e-3f);
}

TEST(WaterCannonTest, AStoredAngleOverHalfATurnCountsFromMinusHalfATurn) {
    // Aimed 10 degrees up, the vertical pivot reads 350.
    auto layouts =
        std::make_shared<clean_the_beach::CleanTheBeachLayouts>(*clean_the_beach::testing::ShippedLayouts());
    layouts->cannon.startAngles = {-10, -10};
    CleanTheBeachPlay play(0, layouts);
    ASSERT_NEAR(play.Cannon().transform().Find("XObject")->LocalEulerAngles().y, 350, 1e-3f);
    play.PressAndDrag({2 * kPixelsPerDegree, -4 * kPixelsPerDegree});
    EXPECT_NEAR(play.Cannon().TargetValueX(), -8, 1e-3f);
    EXPECT_NEAR(play.Cannon().TargetValueY(), -6, 1e-3f);
}

TEST(WaterCannonTest, TheJetShowsWhileTheFingerIsDownAndHidesAfterItsExit) {
    CleanTheBeachPlay play(0);
    const engine::GameObject& effect =
        play.Cannon().transform().Find("XObject/ElevationMount/YObject/Barrel/Particle1")->gameObject();
    EXPECT_FALSE(play.Cannon().IsJetShown());
    EXPECT_FALSE(effect.ActiveSelf());
    play.Down(play.Centre());
    EXPECT_TRUE(play.Cannon().IsJetShown());
    EXPECT_TRUE(effect.ActiveSelf());
    EXPECT_FALSE(play.Cannon().IsNotMoving());
    play.RunFor(1);
    EXPECT_TRUE(play.Cannon().IsJetShown());
    play.Up(play.Centre());
    EXPECT_FALSE(effect.ActiveSelf()) << "the effects go at once";
    EXPECT_TRUE(play.Cannon().IsJetShown()) << "the jet plays its exit first";
    EXPECT_TRUE(play.Cannon().IsNotMoving());
    play.RunFor(0.4);
    EXPECT_FALSE(play.Cannon().IsJetShown());
    EXPECT_EQ(play.game.ErrorCount(), 0);
}

TEST(WaterCannonTest, AimAnglesTowardsAPointPointTheJetAtIt) {
    CleanTheBeachPlay play(0);
    const engine::Transform& jet = play.Cannon().WaterJet()->transform();
    for (const engine::Vector2 drag :
         {engine::Vector2{0, 0}, engine::Vector2{150, -120}, engine::Vector2{-300, 200}}) {
        play.PressAndDrag(drag);
        play.Frame();
        const engine::Vector3 ahead = jet.Position() + jet.Forward() * 7.f;
        const engine::Vector2 angles = play.Cannon().AnglesTowards(ahead);
        EXPECT_NEAR(angles.x, play.Cannon().TargetValueX(), 0.01f) << drag.x << ", " << drag.y;
        EXPECT_NEAR(angles.y, play.Cannon().TargetValueY(), 0.01f) << drag.x << ", " << drag.y;
        play.Up(play.Centre() + drag);
    }
    // A larger vertical angle points the jet lower.
    EXPECT_LT(jet.Forward().y, 0.f);
}

}  // namespace
}  // namespace tidepool::minigames::water_cannon
