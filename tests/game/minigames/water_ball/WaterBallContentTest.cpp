// The authored content of Water Ball against what the game plays: every state it asks for exists (a missing
// one would call back at once and skip the animation silently), and the thrower's ball flies to where the
// layout puts the target and the pool.
#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Bounds.h"
#include "engine/math/Mathf.h"
#include "engine/render/MeshRenderer.h"
#include "tests/game/minigames/water_ball/WaterBallGame.h"

namespace tidepool::minigames::water_ball::testing {
namespace {

engine::Transform& Part(const engine::Behaviour& owner, std::string_view path) {
    engine::Transform* part = owner.transform().Find(path);
    if (!part) throw std::runtime_error("no " + std::string(path) + " under " + owner.gameObject().Name());
    return *part;
}

TEST(WaterBallContentTest, EveryStateTheGamePlaysIsAuthored) {
    WaterBallGame f;
    const WaterBallMiniGameManager& game = *WaterBallGame::Manager();
    const engine::Animator* balloonHit = Part(*game.Green(), "BalloonHit").gameObject().GetComponent<engine::Animator>();
    const engine::Animator* bar = game.Bar()->GetComponent<engine::Animator>();
    struct Case {
        const engine::Animator* animator;
        std::vector<const char*> states;
    };
    const Case cases[] = {
        {&WaterBallGame::PurpleAnimator(),
         {PurpleGuy::kPickupState, PurpleGuy::kThrowToGreenState, PurpleGuy::kThrowToPoolLeftState,
          PurpleGuy::kThrowToPoolRightState, PurpleGuy::kVictoryState}},
        {&WaterBallGame::GreenAnimator(),
         {GreenGuy::kLoopState, GreenGuy::kGettingHitState, GreenGuy::kDodgeState}},
        {balloonHit, {GreenGuy::kBalloonState}},
        {bar, {WaterBallMatchBar::kEnableState, WaterBallMatchBar::kDisableState}},
    };
    for (const Case& c : cases) {
        ASSERT_NE(c.animator, nullptr);
        for (const char* state : c.states) EXPECT_TRUE(c.animator->HasState(0, state)) << state;
    }
    bool direction = false;
    for (const engine::AnimatorParameter& parameter : WaterBallGame::GreenAnimator().Parameters())
        direction = direction || parameter.name == GreenGuy::kDirection;
    EXPECT_TRUE(direction) << "the walk back plays the walk with Direction -1";
}

// Followed frame by frame while it is shown: a good throw's ball ends at the target's head as the target is
// hit at its centre; a miss's ball comes down in the water, on the side it was thrown to.
TEST(WaterBallContentTest, TheBallReachesTheTargetOrTheWaterOnTheSideOfTheMiss) {
    enum class Throw { Good, Left, Right };
    for (Throw kind : {Throw::Good, Throw::Left, Throw::Right}) {
        SCOPED_TRACE(static_cast<int>(kind));
        WaterBallGame f;
        const WaterBallMiniGameManager& game = *WaterBallGame::Manager();
        const engine::Transform& ball = Part(*game.Purple(), "Ball");
        const engine::Bounds water =
            Part(game, "Scene/Water").gameObject().GetComponent<engine::MeshRenderer>()->WorldBounds();
        ASSERT_TRUE(kind == Throw::Good ? f.TapInZone() : kind == Throw::Left ? f.TapLeft() : f.TapRight());

        const engine::Transform& head = Part(*game.Green(), "Body/Head");
        engine::Vector3 last{0};
        std::optional<engine::Vector3> headWhenHit;
        bool shown = false;
        for (int frame = 0; frame < 90; ++frame) {
            f.game.RunFrames(1);
            // The head where the hit found it, before the fall tipped it back.
            if (!headWhenHit && WaterBallGame::IsIn(WaterBallGame::GreenAnimator(), GreenGuy::kGettingHitState))
                headWhenHit = head.Position();
            if (ball.LocalScale().x <= 0.f) continue;
            last = ball.Position();
            shown = true;
        }
        ASSERT_TRUE(shown);
        if (kind == Throw::Good) {
            ASSERT_TRUE(headWhenHit);
            EXPECT_LT(engine::Vec3::Distance(last, *headWhenHit), 0.5f);
        } else {
            EXPECT_GT(last.x, water.Min().x);
            EXPECT_LT(last.x, water.Max().x);
            EXPECT_GT(last.z, water.Min().z);
            EXPECT_LT(last.z, water.Max().z);
            EXPECT_LT(last.y, water.Max().y + 0.3f) << "down at the surface";
            EXPECT_EQ(last.x < water.center.x, kind == Throw::Left);
        }
    }
}

}  // namespace
}  // namespace tidepool::minigames::water_ball::testing
