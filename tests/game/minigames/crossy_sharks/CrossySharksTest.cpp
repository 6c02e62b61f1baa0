#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/assets/AssetError.h"
#include "engine/assets/JsonField.h"
#include "engine/render/Camera.h"
#include "game/minigames/crossy_sharks/CrossySharkCamera.h"
#include "game/minigames/crossy_sharks/CrossySharkConstants.h"
#include "game/minigames/crossy_sharks/CrossySharkContent.h"
#include "game/minigames/crossy_sharks/CrossySharkDock.h"
#include "tests/game/minigames/crossy_sharks/CrossySharksHarness.h"

namespace tidepool::minigames::crossy_sharks::testing {
namespace {

using Rules = CrossySharkConstants;

// Stands the current swimmer one step short of the dock, so that the next tap brings it home.
void BeforeTheDock(CrossySharksHarness& h) {
    CrossySharkSwimmer* swimmer = h.manager->CurrentMoney();
    swimmer->transform().SetPosition({0, 0, swimmer->FinishLine().z - Rules::kStepLength + 0.05f});
}

// The current swimmer's turn ends: saved by a tap one step from the dock, or eaten.
void EndTurn(CrossySharksHarness& h, char outcome) {
    if (outcome == 'S') {
        BeforeTheDock(h);
        h.manager->JumpCurrentMoney();
    } else {
        h.manager->HitCar();
    }
    // The camera comes back after the turn (0.5 s or 0.3 s, then 0.2 s) and the game takes taps again.
    h.RunFor(0.8f);
}

TEST(CrossySharks, TheLayoutIndexWrapsAroundTheAuthoredLayouts) {
    const CrossySharkContent content = CrossySharkContent::Load(CrossySharkContent::DefaultPath());
    ASSERT_EQ(content.layouts.size(), 3u);
    // Level index 7 with three layouts plays layout 1.
    CrossySharksHarness h(7);
    EXPECT_EQ(h.Level().RoadMoneys.size(), content.layouts[1].swimmers.size());
    EXPECT_EQ(h.Sharks().size(), content.layouts[1].sharks.size());
    EXPECT_EQ(h.manager->Dock()->CollectedText(), "0/3");
    EXPECT_EQ(h.manager->CurrentMoney(), &h.Swimmer(0));
}

TEST(CrossySharks, ATapSwimsOneStepThatFurtherTapsCannotHurryAndTheCameraFollows) {
    CrossySharksHarness h;
    const engine::Vector3 camera = h.manager->MiniGameCamera()->transform().Position();
    h.Tap();  // press dispatched and the step started in the first frame, one frame of it played in the
              // second
    h.Tap();
    h.Tap();
    EXPECT_TRUE(h.Swimmer(0).IsAnimPlaying());
    h.RunFor(0.3f);
    EXPECT_NEAR(h.Swimmer(0).transform().Position().z, Rules::kStepLength, 1e-4f);
    EXPECT_FALSE(h.Swimmer(0).IsAnimPlaying());
    // 1.3 behind the step's target, x and y as they were.
    const engine::Vector3 followed = h.manager->MiniGameCamera()->transform().Position();
    EXPECT_NEAR(followed.z, Rules::kStepLength - Rules::kCameraBehindTarget, 1e-4f);
    EXPECT_FLOAT_EQ(followed.x, camera.x);
    EXPECT_FLOAT_EQ(followed.y, camera.y);
}

TEST(CrossySharks, ATapWhileTheCameraReturnsOnlyBringsItBackAndTheNextTapSwims) {
    CrossySharksHarness h;
    h.Tap();
    h.RunFor(0.3f);
    h.manager->HitCar();
    ASSERT_TRUE(h.manager->WaitForCamera);
    EXPECT_EQ(h.manager->CurrentMoney(), &h.Swimmer(1));
    h.Tap();  // inside the 0.3 s wait
    h.RunFor(0.25f);
    EXPECT_FALSE(h.manager->WaitForCamera);
    const CrossySharkCamera* camera = h.manager->MiniGameCamera()->GetComponent<CrossySharkCamera>();
    EXPECT_NEAR(glm::distance(camera->transform().Position(), camera->StartPosition()), 0.f, 1e-4f);
    EXPECT_FLOAT_EQ(h.Swimmer(1).transform().Position().z, 0.f);
    h.Tap();
    h.RunFor(0.3f);
    EXPECT_NEAR(h.Swimmer(1).transform().Position().z, Rules::kStepLength, 1e-4f);
}

TEST(CrossySharks, TappingOnWhileTheCameraReturnsNeitherHoldsItNorSwims) {
    CrossySharksHarness h;
    h.manager->HitCar();
    ASSERT_TRUE(h.manager->WaitForCamera);
    // A tap every frame: the first ends the wait, the rest must not restart the 0.2 s return over and over.
    int frames = 0;
    for (; h.manager->WaitForCamera && frames < 60; ++frames) h.Tap();
    EXPECT_FALSE(h.manager->WaitForCamera) << "the camera never got back while the taps went on";
    EXPECT_LE(frames, 15);
    EXPECT_FLOAT_EQ(h.Swimmer(1).transform().Position().z, 0.f);
}

TEST(CrossySharks, AnEndedTurnBringsTheNextSwimmerToTheStartAndClosesUpTheQueue) {
    CrossySharksHarness h;
    const engine::Vector3 start = h.Swimmer(0).transform().Position();
    const engine::Vector3 slot0 = h.Swimmer(1).transform().Position();
    const engine::Vector3 slot1 = h.Swimmer(2).transform().Position();
    h.manager->HitCar();
    EXPECT_EQ(h.Swimmer(1).transform().Position(), start);
    h.RunFor(0.3f);
    EXPECT_NEAR(glm::distance(h.Swimmer(2).transform().Position(), slot0), 0.f, 1e-4f);
    EXPECT_NEAR(glm::distance(h.Swimmer(3).transform().Position(), slot1), 0.f, 1e-4f);
}

TEST(CrossySharks, SavesAndDeathsDecideTheGameAndEachTurnIsReported) {
    struct Case {
        std::string turns;
        bool won;
        // {StageIndex, SwimmersLeft} of each turn
        std::vector<std::pair<long, long>> stages;
    };
    const Case cases[] = {
        {"EEE", false, {{0, 4}, {0, 3}, {0, 2}}},  // 3 + 2 - 0 >= 5: lost at the third death
        {"SEESS", true, {{1, 4}, {1, 3}, {1, 2}, {2, 1}, {3, 0}}},
        {"SSS", true, {{1, 4}, {2, 3}, {3, 2}}},
        {"ESEE", false, {{0, 4}, {1, 3}, {1, 2}, {1, 1}}},  // 4 + 2 - 1 >= 5
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.turns);
        CrossySharksHarness h;
        bool won = false;
        auto finished = h.manager->Finished.Subscribe([&](bool success) { won = success; });
        for (char turn : c.turns) {
            ASSERT_FALSE(h.manager->IsGameFinished());
            EndTurn(h, turn);
        }
        EXPECT_TRUE(h.manager->IsGameFinished());
        h.RunFor(Rules::kFinishDelayAfterThirdSave);
        EXPECT_EQ(won, c.won);
        std::vector<std::pair<long, long>> reported;
        for (const auto& event : h.StageEvents()) {
            EXPECT_EQ(event[0], 1);  // LevelNumber
            reported.emplace_back(event[1], event[2]);
        }
        EXPECT_EQ(reported, c.stages);
        const int saved = static_cast<int>(std::count(c.turns.begin(), c.turns.end(), 'S'));
        EXPECT_EQ(h.manager->Dock()->CollectedText(), std::to_string(saved) + "/3");
    }
}

TEST(CrossySharks, TheThirdSavedSwimmerGoesToDockSlotTwoAndTheWinIsAnnouncedTwoSecondsLater) {
    CrossySharksHarness h;
    bool finished = false;
    auto subscription = h.manager->Finished.Subscribe([&](bool) { finished = true; });
    EndTurn(h, 'S');
    EndTurn(h, 'S');
    BeforeTheDock(h);
    h.manager->JumpCurrentMoney();
    CrossySharkSwimmer& third = h.Swimmer(2);
    EXPECT_TRUE(third.Saved);
    EXPECT_EQ(third.transform().Parent(), h.manager->Dock()->Positions()[2].get());
    h.RunFor(Rules::kFinishDelayAfterThirdSave - 0.1f);
    EXPECT_FALSE(finished);
    // Settled onto its slot along the dock.
    EXPECT_NEAR(third.transform().LocalPosition().x, 0.f, 1e-4f);
    h.RunFor(0.2f);
    EXPECT_TRUE(finished);
    // A finished game ignores taps.
    const engine::Vector3 at = h.Swimmer(4).transform().Position();
    h.Tap();
    h.RunFor(0.3f);
    EXPECT_EQ(h.Swimmer(4).transform().Position(), at);
}

TEST(CrossySharks, TheLastStrokeOntoTheDockNeedsNoTap) {
    CrossySharksHarness h;
    CrossySharkSwimmer& swimmer = h.Swimmer(0);
    // Two steps from home: one tap swims the first, the second follows by itself.
    swimmer.transform().SetPosition({0, 0, swimmer.FinishLine().z - 2 * Rules::kStepLength + 0.05f});
    h.Tap();
    h.RunFor(0.3f);
    EXPECT_TRUE(swimmer.Saved);
    EXPECT_EQ(h.manager->MoneyCounter(), 1);
}

TEST(CrossySharks, ASharkPatrolsEndToEndAtItsCrossingSpeedFacingWhereItSwims) {
    CrossySharksHarness h;
    // Layout 0, shark 1: x = 2 in the lane at z = 2.28, going left, 4 s a crossing (1.5 units a second).
    CrossySharkShark* shark = h.Sharks().at(1);
    ASSERT_TRUE(shark->GoingLeft());
    EXPECT_FLOAT_EQ(shark->Speed(), 1.5f);
    h.world.Frame();  // the patrol starts with the shark's first frame
    const engine::Vector3 facingLeft = shark->transform().LocalEulerAngles();
    EXPECT_NEAR(facingLeft.y, 0.f, 1e-3f);
    EXPECT_NEAR(facingLeft.z, 345.f, 1e-3f);
    h.RunFor(1.f);
    EXPECT_NEAR(shark->transform().Position().x, 0.5f, 0.06f);
    // At -3 after 5 / 1.5 s, then back towards +3, turned round.
    h.RunFor(3.f);
    EXPECT_FALSE(shark->GoingLeft());
    EXPECT_NEAR(std::fmod(shark->transform().LocalEulerAngles().y + 360.f, 360.f), 180.f, 1e-3f);
    EXPECT_NEAR(shark->transform().Position().x, -3.f + 1.5f * (4.f - 5.f / 1.5f), 0.06f);
    EXPECT_FLOAT_EQ(shark->transform().Position().z, 2.28f);
}

TEST(CrossySharks, ASharkEatsOnlyTheSwimmerInTheWaterAndSwimsOnFromWhereItStopped) {
    CrossySharksHarness h;
    CrossySharkShark* shark = h.Sharks().at(0);  // lane z = 1.14
    CrossySharkSwimmer& swimmer = h.Swimmer(0);
    // Into the shark's lane, ahead of it.
    const float sharkX = shark->transform().Position().x;
    swimmer.transform().SetPosition({sharkX + (shark->GoingLeft() ? -0.9f : 0.9f), 0, 1.14f});
    h.RunFor(0.5f);
    EXPECT_TRUE(swimmer.Dead);
    EXPECT_EQ(h.manager->CurrentMoneyIndex(), 1);
    EXPECT_TRUE(shark->IsPatrolPaused());
    const float stoppedAt = shark->transform().Position().x;
    h.RunFor(1.f);
    EXPECT_FALSE(shark->IsPatrolPaused());
    EXPECT_GT(std::abs(shark->transform().Position().x - stoppedAt), 0.5f);
    // It swam past the eaten swimmer without a second bite.
    EXPECT_EQ(h.manager->CurrentMoneyIndex(), 1);
}

TEST(CrossySharks, ContentThatCannotBePlayedIsRejectedNamingTheField) {
    const std::string scene =
        R"("scene": {"dockSlots": [[-1,0,0],[0,0,0],[1,0,0]], "swimmerColors": ["#FF0000"]})";
    const std::string three = R"([[0,0,0],[1,0,-1],[2,0,-1]])";
    struct Case {
        std::string json;
        std::string field;
    };
    const Case cases[] = {
        {"{" + scene + R"(, "layouts": []})", "layouts"},
        {"{" + scene + R"(, "layouts": [{"swimmers": [[0,0,0],[1,0,-1]]}]})", "layouts[0].swimmers"},
        {"{" + scene + R"(, "layouts": [{"swimmers": )" + three +
             R"(, "sharks": [{"laneZ": 9, "startX": 0, "goingLeft": true}]}]})",
         "laneZ"},
        {"{" + scene + R"(, "layouts": [{"swimmers": )" + three +
             R"(, "sharks": [{"laneZ": 1, "startX": 4, "goingLeft": true}]}]})",
         "startX"},
        {"{" + scene + R"(, "layouts": [{"swimmers": )" + three +
             R"(, "sharks": [{"laneZ": 1, "startX": 0, "goingLeft": true, "animTime": 0}]}]})",
         "animTime"},
        {R"({"scene": {"dockSlots": [[0,0,0]], "swimmerColors": ["#FF0000"]}, "layouts": []})", "dockSlots"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        try {
            CrossySharkContent::FromJson(engine::ParseJson(c.json, "layouts.json"));
            ADD_FAILURE() << "accepted";
        } catch (const engine::AssetError& error) {
            EXPECT_NE(std::string(error.what()).find(c.field), std::string::npos) << error.what();
        }
    }
}

}  // namespace
}  // namespace tidepool::minigames::crossy_sharks::testing
