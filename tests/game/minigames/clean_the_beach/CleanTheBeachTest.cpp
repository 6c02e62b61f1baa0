// Clean the Beach on the whole start-up scene: building a variant, the castles' spray time and crash, the
// finger lifted, a quick second press, the money and the finish, the tutorial hand, the restart button,
// the beach balls, and the layouts' validation.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "engine/animation/Animator.h"
#include "engine/core/Subscription.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "game/core/GameDataManager.h"
#include "game/minigames/clean_the_beach/CleanBeachBarUI.h"
#include "game/minigames/water_cannon/EnvironmentObjectCollider.h"
#include "game/ui/UIManager.h"
#include "game/ui/overlays/TutorialHandOverlayUI.h"
#include "game/ui/panels/GamePanelUI.h"
#include "tests/game/ExpectAssetError.h"
#include "tests/game/TutorialHandCheck.h"
#include "tests/game/minigames/clean_the_beach/CleanTheBeachPlay.h"

namespace tidepool::minigames::clean_the_beach::testing {
namespace {

// Both the UI manager instance and the panel are dereferenced here, so this may be called only
// while a play has the start-up scene running.
ui::GamePanelUI& Panel() {
    return *ui::UIManager::Instance()->GetPanelUI<ui::GamePanelUI>(ui::PanelTypes::GamePanel);
}

// Reads the bar's vertical scale, which shrinks in a straight line from
// CleanBeachBarUI::kFullHeight to 0 as the castle's spray time reaches its kill time.
float BarHeight(const CastleCollider& castle) {
    return castle.BarUI()->Bar()->transform().LocalScale().y;
}

// Game time runs fifteen times faster: every frame is a quarter of a second, exactly, so spray times add
// up without rounding.
constexpr float kQuarterSecondFrames = 15.f;

TEST(CleanTheBeachTest, ActivationBuildsTheVariantsLayoutWrappingPastTheLast) {
    const auto& shipped = *ShippedLayouts();
    // The expected layouts in the cases below hold for exactly three shipped layouts: variant 3
    // wraps to layout 0 and variant 5 to layout 2. Another layout count needs new cases, so the
    // test stops here.
    ASSERT_EQ(shipped.layouts.size(), 3u);
    struct Case {
        int variant;
        size_t layout;
    };
    // Each case builds a play of its own, so the counter, session and error checks see a level
    // that has just started.
    for (const Case c : {Case{0, 0}, Case{1, 1}, Case{2, 2}, Case{3, 0}, Case{5, 2}}) {
        CleanTheBeachPlay play(c.variant);
        CleanTheBeachMiniGameManager& manager = play.Manager();
        const CleanTheBeachLayout& authored = shipped.layouts[c.layout];
        // A wrong castle count has to stop the test, because the loop below uses one index for
        // both the authored castles and the built ones.
        ASSERT_EQ(manager.CurrentLevel()->CastleColliders.size(), authored.castles.size()) << c.variant;
        for (size_t i = 0; i < authored.castles.size(); ++i) {
            const CastleCollider& castle = play.Castle(i);
            EXPECT_EQ(castle.KillTime(), authored.castles[i].killTime);
            EXPECT_EQ(castle.transform().Position(), authored.castles[i].position);
            EXPECT_FALSE(castle.IsDead());
            EXPECT_EQ(castle.BarUI()->MaxTime(), authored.castles[i].killTime) << "bar set up at the start";
            EXPECT_EQ(BarHeight(castle), CleanBeachBarUI::kFullHeight);
        }
        EXPECT_EQ(manager.CurrentLevel()->transform().LocalPosition(), engine::Vector3{0});
        EXPECT_EQ(manager.Counter, 0);
        EXPECT_FALSE(manager.HideRestartButton());
        EXPECT_FALSE(manager.HasOwnRestartSystem());
        EXPECT_NE(manager.MiniGameCanvas(), nullptr);
        EXPECT_FALSE(play.Cannon().IsJetShown());
        EXPECT_TRUE(core::LevelManager::Session().HasSession());
        EXPECT_TRUE(Panel().IsRestartButtonShown());
        EXPECT_EQ(play.game.ErrorCount(), 0);
    }
}

// Each castle bar faces the way the camera looks, so its face is the side the camera sees.
TEST(CleanTheBeachTest, HealthBarsFaceAwayFromTheCamera) {
    CleanTheBeachPlay play(2);
    const engine::Vector3 camera = play.Manager().MiniGameCamera()->transform().Position();
    for (const auto& castle : play.Manager().CurrentLevel()->CastleColliders) {
        const engine::Transform& bar = castle->BarUI()->transform();
        // The angle is measured against the line from the camera to this very bar, so a bar off to
        // one side has to turn to its own line of sight; copying the camera's forward direction
        // would not do.
        EXPECT_LT(engine::Vec3::Angle(bar.Forward(), bar.Position() - camera), 0.1f);
    }
}

TEST(CleanTheBeachTest, SprayTimeAddsUpOverPressesAndCrashesOnlyOnceItIsMoreThanTheKillTime) {
    // A second castle, out of the jet's way, keeps the level going after the first has crashed.
    CleanTheBeachCastle aside = CastleInTheStartingAim(1.f);
    aside.position.x = -3.f;
    CleanTheBeachPlay play(0, OneLayout({CastleInTheStartingAim(2.f), aside}));
    CastleCollider& castle = play.Castle(0);
    std::vector<int> scored;
    // The callback writes to scored by reference, so scored is declared first and outlives the
    // subscription.
    engine::Subscription score =
        core::MiniGameSystemManager::MiniGameScored.Subscribe([&](int amount) { scored.push_back(amount); });
    play.World().Time().SetTimeScale(kQuarterSecondFrames);

    play.Down(play.Centre());
    play.Frame();  // the jet's first physics step
    ASSERT_TRUE(castle.IsColliding());
    EXPECT_EQ(castle.TimeCounter(), 0.25f);
    // Five more frames after the first make six quarter seconds, 1.5 s of the 2 s kill time. The
    // bar should then have a quarter of its height left: 1.5 - 1.5 * 1.5 / 2 = 0.375.
    for (int i = 0; i < 5; ++i) play.Frame();
    EXPECT_EQ(castle.TimeCounter(), 1.5f);
    EXPECT_EQ(BarHeight(castle), 1.5f - 1.5f * 1.5f / 2.f);
    play.Up(play.Centre());
    play.RunFor(0.1);  // six quarter seconds: the jet has gone
    ASSERT_FALSE(play.Cannon().IsJetShown());
    EXPECT_EQ(castle.TimeCounter(), 1.5f) << "nothing counts without the jet";

    play.Down(play.Centre());
    play.Frame();
    EXPECT_EQ(castle.TimeCounter(), 1.75f) << "the second spray carries on from the first";
    play.Frame();
    EXPECT_EQ(castle.TimeCounter(), 2.f);
    // The crash needs a spray time strictly above the kill time. At 2.0 of 2.0 the bar is already
    // empty while the castle still stands; the next quarter second makes 2.25 and brings it down.
    EXPECT_FALSE(castle.IsDead()) << "exactly the kill time does not crash it";
    EXPECT_FALSE(castle.BarUI()->Bar()->ActiveSelf()) << "an empty bar hides, the castle stands on";
    EXPECT_EQ(BarHeight(castle), 0.f);
    EXPECT_TRUE(scored.empty());

    play.Frame();
    EXPECT_TRUE(castle.IsDead());
    EXPECT_FALSE(castle.IsColliding());
    EXPECT_FALSE(castle.BarUI()->Bar()->ActiveSelf()) << "no bar once the castle has crashed";
    EXPECT_EQ(BarHeight(castle), 0.f);
    EXPECT_EQ(scored, std::vector<int>{CleanTheBeachMiniGameManager::kScorePerCastle});
    EXPECT_EQ(play.Manager().Counter, 1);
    // The crash state of the animator is looked at one frame after the death, so the test does not
    // demand that the animation has switched in the very frame the castle dies.
    play.Frame();
    EXPECT_TRUE(castle.GetComponent<engine::Animator>()->GetCurrentAnimatorStateInfo(0).IsName(
        CastleCollider::kCrashState));

    // A crashed castle ignores the jet from now on.
    const float final = castle.TimeCounter();
    // The finger is still down from the second spray, so it has to be lifted before it can press
    // again. The 0.05 s that follow are three frames, or 0.75 s of scaled time, enough for a
    // castle that still counted to show it.
    play.Up(play.Centre());
    play.Down(play.Centre());
    play.RunFor(0.05);
    EXPECT_EQ(castle.TimeCounter(), final);
    EXPECT_EQ(scored.size(), 1u);
}

TEST(CleanTheBeachTest, LiftingTheFingerStopsTheDamageAtOnceThoughTheJetsExitStillReachesTheCastle) {
    // A kill time of 10 s keeps the castle standing for the whole test, so a counter that stands
    // still can only mean that the spray no longer counts, not that the castle has crashed.
    CleanTheBeachPlay play(0, OneLayout({CastleInTheStartingAim(10.f)}));
    CastleCollider& castle = play.Castle(0);
    play.Down(play.Centre());
    play.RunFor(0.5);
    ASSERT_TRUE(castle.IsColliding());
    auto* animator = castle.GetComponent<engine::Animator>();
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName(CastleCollider::kDamageState));

    play.Up(play.Centre());
    // The total is taken right after the lift, without running a frame, and is the value the
    // counter must keep through the jet's whole exit.
    const float sprayed = castle.TimeCounter();
    EXPECT_FALSE(castle.IsColliding());
    int exitFrames = 0;
    // The limit of 60 frames ends the loop even if the jet never hides; the check for fewer than
    // 60 then reports it.
    for (; exitFrames < 60 && play.Cannon().IsJetShown(); ++exitFrames) {
        EXPECT_EQ(castle.TimeCounter(), sprayed) << "frame " << exitFrames << " of the jet's exit";
        play.Frame();
    }
    // At 60 frames a second 0.3 s is 18 frames; asking for 15 leaves a little room at either end
    // of the exit.
    EXPECT_GE(exitFrames, 15) << "the exit plays for 0.3 s before the jet hides";
    EXPECT_LT(exitFrames, 60);
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName(CastleCollider::kIdleState));
    EXPECT_EQ(castle.TimeCounter(), sprayed);
}

// The jet's exit routine is stopped by a press that comes before it ends, so the jet is never hidden and
// never leaves the castle it was on: the castle must still take the spray of the new press.
TEST(CleanTheBeachTest, AQuickSecondPressKeepsSprayingTheCastleUnderTheJet) {
    // The gaps run from no frame at all to 15 frames, which is 0.25 s and so still inside the 0.3
    // s exit. A longer gap would let the jet hide, and the assertion on IsJetShown would stop the
    // test.
    for (const int framesBetween : {0, 1, 5, 15}) {
        CleanTheBeachPlay play(0, OneLayout({CastleInTheStartingAim(10.f)}));
        CastleCollider& castle = play.Castle(0);
        play.Down(play.Centre());
        play.RunFor(0.5);
        ASSERT_TRUE(castle.IsColliding());
        play.Up(play.Centre());
        for (int i = 0; i < framesBetween; ++i) play.Frame();
        ASSERT_TRUE(play.Cannon().IsJetShown()) << "the exit is still playing";
        const float before = castle.TimeCounter();

        play.Down(play.Centre());
        play.RunFor(0.5);
        EXPECT_TRUE(castle.IsColliding()) << framesBetween << " frames between";
        // Half a second of spray should add about 0.5 s; the 0.45 allows for about three frames
        // lost around the press. A castle that waited for the jet to enter it anew would gain
        // nothing, as the jet never left.
        EXPECT_GT(castle.TimeCounter(), before + 0.45f) << framesBetween << " frames between";
        EXPECT_TRUE(castle.GetComponent<engine::Animator>()->GetCurrentAnimatorStateInfo(0).IsName(
            CastleCollider::kDamageState));
        EXPECT_TRUE(play.Cannon().IsJetShown());
    }
}

TEST(CleanTheBeachTest, EveryCrashPaysFiftyWithAMediumPulseAndTheLastFinishesATenthOfASecondLater) {
    // Two castles: the second stands in the starting aim, the first is sprayed after a drag.
    CleanTheBeachCastle side = CastleInTheStartingAim(0.5f);
    side.position.x = -2.f;
    // The order of the castles matters: index 0 is the one at the side and index 1 the one in the
    // starting aim, so the castle that crashes first is the second in the list.
    CleanTheBeachPlay play(0, OneLayout({side, CastleInTheStartingAim(0.5f)}));
    std::vector<int> scored;
    std::vector<bool> finished;
    double finishedAt = 0;
    engine::Subscriptions subs;
    subs +=
        core::MiniGameSystemManager::MiniGameScored.Subscribe([&](int amount) { scored.push_back(amount); });
    subs += play.Manager().Finished.Subscribe([&](bool ok) {
        finished.push_back(ok);
        finishedAt = play.World().Time().TimeExact();
    });

    play.Down(play.Centre());
    ASSERT_TRUE(play.RunUntil([&] { return play.Castle(1).IsDead(); }, 2));
    EXPECT_EQ(scored, std::vector<int>{50});
    EXPECT_EQ(play.pulses.back().type, sdk::HapticTypes::MediumImpact);
    play.Up(play.Centre());
    // Half a second is well over the finish delay of a tenth of a second, so a level that wrongly
    // finished after the first of two crashes would be caught here.
    play.RunFor(0.5);
    EXPECT_TRUE(finished.empty());

    const engine::Vector2 turn =
        play.Cannon().AnglesTowards(play.Castle(0).transform().Position() + engine::Vector3{0, 0.55f, 0});
    // This turns the drag rule round to get pixels from an angle: the turn still missing, divided
    // by the angle of one drag unit, gives the units, and each unit is kDragUnitPixels long. If a
    // unit were 100 pixels and turned the cannon 10 degrees, a turn of 20 degrees would take 200
    // pixels. Only the sideways angle is used, since the drag has no vertical part.
    const float pixels = (turn.x - play.Cannon().LastClickAngles().x) /
                         play.Cannon().Aim().distanceToAngleFactor *
                         water_cannon::WaterCannonController::kDragUnitPixels;
    const size_t pulsesBefore = play.pulses.size();
    // The finger stays down after the drag, so the jet goes on spraying the side castle while the
    // test waits for it to crash.
    play.PressAndDrag({pixels, 0});
    EXPECT_GT(play.Pulses(sdk::HapticTypes::LightImpact), 0) << "the drag is felt";
    EXPECT_GT(play.pulses.size(), pulsesBefore);
    double lastCrashAt = 0;
    ASSERT_TRUE(play.RunUntil(
        [&] {
            // The time is stored on every check, before the castle is asked, so when the wait ends
            // it holds the moment at which the castle was first seen dead.
            lastCrashAt = play.World().Time().TimeExact();
            return play.Castle(0).IsDead();
        },
        2));
    EXPECT_EQ(scored, (std::vector<int>{50, 50}));
    EXPECT_EQ(play.Manager().Counter, 2);
    ASSERT_TRUE(play.RunUntil([&] { return !finished.empty(); }, 1));
    EXPECT_EQ(finished, std::vector<bool>{true});
    // Both moments fall on frames, so the measured delay may be off by up to one frame; the extra
    // 1e-6 absorbs rounding.
    EXPECT_NEAR(finishedAt - lastCrashAt, CleanTheBeachMiniGameManager::kFinishDelay, 1.0 / 60 + 1e-6);
    EXPECT_EQ(core::LevelManager::Session().Score(), 100);
    EXPECT_EQ(play.game.ErrorCount(), 0);
}

TEST(CleanTheBeachTest, TutorialHandShowsAfterTwoSecondsAndEndsForGoodAtTheFirstPress) {
    CleanTheBeachPlay play(0);
    ui::TutorialHandOverlayUI* hand = tidepool::testing::ExpectHandShowsAfterTwoSeconds(play);
    ASSERT_NE(hand, nullptr);
    EXPECT_FALSE(play.Cannon().FirstTime());

    play.Down(play.Centre());
    // FirstTime() turns true with the first press and is false until then.
    EXPECT_TRUE(play.Cannon().FirstTime());
    EXPECT_FALSE(hand->IsHandShown());
    play.Up(play.Centre());
    // Three seconds is longer than the two after which the hand first appeared, so a hand that was
    // only hidden and not ended would be back by now. The wait after the second press checks the
    // same again.
    play.RunFor(3);
    play.Down(play.Centre());
    play.Up(play.Centre());
    play.RunFor(3);
    EXPECT_FALSE(hand->IsHandShown());
}

TEST(CleanTheBeachTest, TheRestartButtonStaysAndReloadsTheLevelMidSpray) {
    CleanTheBeachPlay play(0, OneLayout({CastleInTheStartingAim(10.f)}));
    std::vector<bool> completed;
    engine::Subscription completion =
        core::LevelManager::LevelSessionCompleted.Subscribe([&](bool ok) { completed.push_back(ok); });
    play.Down(play.Centre());
    play.RunFor(0.5);
    ASSERT_GT(play.Castle(0).TimeCounter(), 0.f);
    EXPECT_TRUE(Panel().IsRestartButtonShown()) << "also while spraying";

    // The restart destroys this manager, and a Ref tests false once its object is gone, where a
    // plain pointer would dangle. For the same reason castles and cannon are fetched through play
    // each time: those calls look up the current manager and so reach the fresh level.
    engine::Ref<CleanTheBeachMiniGameManager> first(&play.Manager());
    const engine::Button& restart =
        *Panel().transform().Find("Menu/RestartButton")->gameObject().GetComponent<engine::Button>();
    const engine::Vector2 at = restart.GetComponent<engine::RectTransform>()->ScreenRect().Center();
    // A second finger, number 1, taps the button while finger 0 still holds the jet on. Finger 0
    // is lifted only after the restart, so its release arrives in the new level and must not count
    // there as spray or as a first press.
    play.Down(at, 1);
    play.Up(at, 1);
    play.Up(play.Centre());
    EXPECT_FALSE(first) << "the old copy is gone";
    EXPECT_TRUE(completed.empty()) << "a restart completes nothing";
    EXPECT_EQ(play.Castle(0).TimeCounter(), 0.f);
    EXPECT_FALSE(play.Cannon().FirstTime());
    EXPECT_TRUE(Panel().IsRestartButtonShown());
    play.Down(play.Centre());
    play.RunFor(0.3);
    EXPECT_GT(play.Castle(0).TimeCounter(), 0.f) << "and the fresh level plays";
    EXPECT_EQ(play.game.ErrorCount(), 0);
}

TEST(CleanTheBeachTest, TheJetKnocksBeachBallsAwayAndOneThatSinksStopsUnderTheSea) {
    for (const bool sink : {false, true}) {
        // In the starting aim, beyond the castle, where the jet's axis is at the ball's middle.
        const auto& cannon = ShippedLayouts()->cannon;
        CleanTheBeachProp ball;
        ball.sink = sink;
        // Same geometry as for the castle, but aimed at the ball's centre, half a diameter above
        // the ground. At 10 degrees down the jet's line falls about 0.176 units for each unit
        // forward, so a drop of 1 puts the ball about 5.67 units away.
        const float drop = cannon.pivotHeight - ball.diameter * 0.5f;
        ball.position = {0, 0, drop / std::tan(cannon.startAngles.y * engine::Mathf::Deg2Rad)};
        CleanTheBeachPlay play(0, OneLayout({CastleInTheStartingAim(10.f)}, {ball}));
        engine::GameObject& prop = play.Manager().CurrentLevel()->transform().Find("Ball 0")->gameObject();
        const auto* collider = prop.GetComponent<engine::Collider>();
        const auto* body = prop.GetComponent<engine::Rigidbody>();
        // Until the jet touches it, a ball is a trigger with a kinematic body and does not move.
        // The first spray turns both off so that physics can push it, and a ball that sinks gets
        // both back once it has stopped.
        ASSERT_TRUE(collider->IsTrigger() && body->IsKinematic()) << "waiting";
        const engine::Vector3 start = prop.transform().Position();

        play.Down(play.Centre());
        play.Frame();
        EXPECT_FALSE(collider->IsTrigger()) << sink;
        EXPECT_FALSE(body->IsKinematic()) << sink;
        EXPECT_EQ(play.pulses.back().type, sdk::HapticTypes::MediumImpact);
        play.RunFor(0.3);
        EXPECT_GT(prop.transform().Position().z, start.z + 0.5f) << "pushed away from the cannon";
        play.Up(play.Centre());
        play.RunFor(5);
        const engine::Vector3 end = prop.transform().Position();
        EXPECT_GT(end.z, ShippedLayouts()->scene.shoreZ) << "into the sea, sink " << sink;
        if (sink) {
            EXPECT_TRUE(collider->IsTrigger() && body->IsKinematic()) << "stopped under the sea";
            EXPECT_LT(end.y, -1.f);
        } else {
            // Both flags must be off: a floating ball stays solid and under physics after it has
            // reached the sea.
            EXPECT_FALSE(collider->IsTrigger() || body->IsKinematic()) << "floats on, a solid ball";
            EXPECT_GT(end.y, 0.f);
        }
        EXPECT_EQ(play.game.ErrorCount(), 0);
    }
}

// Writes the shipped layouts file with one variant of the test's, and loads it.
CleanTheBeachLayouts LoadWithVariant(const nlohmann::json& variant) {
    const std::filesystem::path folder = std::filesystem::path(::testing::TempDir()) / "clean_the_beach";
    std::filesystem::create_directories(folder);
    nlohmann::json layouts;
    std::ifstream(CleanTheBeachLayouts::DefaultPath()) >> layouts;
    // Only the variants are replaced. The scene and cannon stay as shipped, and the cannon's
    // settings bear on whether a castle can be aimed at or reached.
    layouts["variants"] = nlohmann::json::array({variant});
    // The stream is a temporary that closes at the end of this statement, so the file is
    // completely written before Load opens it. Each call overwrites the same file.
    std::ofstream(folder / "layouts.json") << layouts.dump();
    return CleanTheBeachLayouts::Load(folder / "layouts.json");
}

TEST(CleanTheBeachTest, LayoutsNameTheFileAndFieldOfWhatCannotBePlayed) {
    const nlohmann::json good = nlohmann::json::parse(R"({
        "name": "good", "tutorialFrom": [0, 0.5, 3],
        "castles": [ {"position": [0, 0, 6], "size": 1, "killTime": 1.5},
                     {"position": [-2, 0, 8], "size": 1, "killTime": 1} ],
        "props": [ {"position": [3, 0, 5], "diameter": 0.5, "sink": true} ] })");
    // The unbroken variant has to load first; this shows that each failure below comes from the
    // one field changed.
    const CleanTheBeachLayouts loaded = LoadWithVariant(good);
    ASSERT_EQ(loaded.layouts.at(0).castles.size(), 2u);
    EXPECT_EQ(loaded.layouts[0].castles[0].killTime, 1.5f);
    EXPECT_TRUE(loaded.layouts[0].props.at(0).sink);

    struct Case {
        const char* pointer;
        nlohmann::json value;
        const char* message;
    };
    // The three positions fail in different ways: {-9, 0, 8} lies about 48 degrees to the side,
    // {0, 0, 1.5} is so near that the cannon would have to point steeply down, and {0, 0, 40} is
    // straight ahead but too far for the jet.
    const Case cases[] = {
        {"/castles", nlohmann::json::array(), "castles: a layout needs at least one castle"},
        {"/castles/1/killTime", 0, "castles[1].killTime: must be more than 0"},
        {"/castles/0/size", -1, "castles[0].size: must be more than 0"},
        {"/castles/1/position", {-9, 0, 8}, "castles[1]: the cannon cannot aim at this castle"},
        {"/castles/0/position", {0, 0, 1.5}, "castles[0]: the cannon cannot aim at this castle"},
        {"/castles/0/position", {0, 0, 40}, "castles[0]: out of the jet's reach"},
        {"/props/0/diameter", 0, "props[0].diameter: must be more than 0"},
    };
    for (const Case& c : cases) {
        // Every case starts from a fresh copy, so the faults do not add up and the message can
        // only be about the field this case replaces.
        nlohmann::json broken = good;
        broken[nlohmann::json::json_pointer(c.pointer)] = c.value;
        tidepool::testing::ExpectAssetError([&] { LoadWithVariant(broken); }, "layouts.json", c.message);
    }
}

}  // namespace
}  // namespace tidepool::minigames::clean_the_beach::testing
