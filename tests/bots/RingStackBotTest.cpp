// The Ring Stack bot on the whole start-up scene, its solver, and the held press it drags with.
#include <gtest/gtest.h>

#include <map>

#include "bots/Autoplayer.h"
#include "bots/ring_stack/RingStackBot.h"
#include "bots/ring_stack/RingStackSolver.h"
#include "engine/core/Subscription.h"
#include "engine/input/Input.h"
#include "game/core/GameDataManager.h"
#include "tests/bots/BotLevelFlow.h"
#include "tests/game/minigames/ring_stack/RingStackPlay.h"

namespace tidepool::bots {
namespace {

using minigames::ring_stack::PolesController;
using minigames::ring_stack::RingColors;
using minigames::ring_stack::RingController;
using minigames::ring_stack::RingStackLayouts;
using minigames::ring_stack::RingStackMiniGameManager;
using minigames::ring_stack::testing::ShippedLayouts;
using enum minigames::ring_stack::RingColors;

// Copies one shipped level into the solver's form. Ring lists and capacities grow in the same
// loop, so index i means the same pole in both, and the from and to of a move are pole indices of
// the shipped level. A level past the end throws from at() instead of reading beyond the list.
RingStackPuzzle Authored(size_t level) {
    RingStackPuzzle puzzle;
    for (const auto& pole : ShippedLayouts()->levels.at(level).poles) {
        puzzle.poles.push_back(pole.rings);
        puzzle.capacities.push_back(pole.maxCapacity);
    }
    return puzzle;
}

// The cast gives null both when there is no current manager and when it belongs to another
// mini-game, so callers test the result before each use.
RingStackMiniGameManager* RunningRingStack() {
    return dynamic_cast<RingStackMiniGameManager*>(core::MiniGameSystemManager::CurrentMiniGameManager());
}

// Counts pick-ups: the frames in which a ring of the running level became carried.
class CarryCounter {
public:
    // Compares the carried rings with those of the previous call, so a ring held for many frames
    // counts once, at the first. A carry that starts and ends between two calls goes unseen, which
    // is why the tests call this as they step the frames.
    void Frame() {
        RingStackMiniGameManager* game = RunningRingStack();
        std::map<const RingController*, bool> now;
        if (game)
            for (const RingController* ring : game->gameObject().GetComponentsInChildren<RingController>()) {
                // Both flags are asked, so a ring that is still selected but already released does
                // not count as carried.
                now[ring] = ring->IsSelected() && !ring->IsReleased();
                // The lookup in _carried adds false for a ring it has not met, so a ring that is
                // already carried when first seen counts too.
                if (now[ring] && !_carried[ring]) ++carries;
            }
        // The map is replaced, not updated: rings of a level that has gone drop out, and with no
        // game it becomes empty. Otherwise a new ring at an old ring's address would inherit its
        // state.
        _carried = std::move(now);
    }
    int carries = 0;

private:
    std::map<const RingController*, bool> _carried;
};

// Replays each plan on the puzzle it was made for, so a plan must be legal at every step and end
// sorted, not just have the right length.
TEST(RingStackSolver, FindsTheShortestSolutionOfEveryAuthoredLevel) {
    ASSERT_EQ(ShippedLayouts()->levels.size(), 3u);
    // Moves for levels 0, 1 and 2. The level flow test below expects the same three numbers as
    // carries, so a changed layout has to be followed in both places.
    const size_t shortest[] = {3, 8, 12};
    for (size_t level = 0; level < 3; ++level) {
        RingStackPuzzle puzzle = Authored(level);
        ASSERT_FALSE(RingStackSolver::IsSolved(puzzle)) << "level " << level;
        const auto moves = RingStackSolver::Solve(puzzle);
        ASSERT_TRUE(moves.has_value()) << "level " << level;
        EXPECT_EQ(moves->size(), shortest[level]) << "level " << level;
        for (const RingStackMove move : *moves) {
            // Asked against the puzzle as the earlier moves left it, since Apply changes it in
            // place; the moves are valid only in this order.
            ASSERT_TRUE(RingStackSolver::CanMove(puzzle, move));
            RingStackSolver::Apply(puzzle, move);
        }
        EXPECT_TRUE(RingStackSolver::IsSolved(puzzle)) << "level " << level;
    }
}

TEST(RingStackSolver, KnowsTheRulesOfTheGame) {
    // The last ring of a list is the top one: pole 0 may put its Green on pole 1's Green but not
    // on pole 4's Pink. Pole 2 is full with two of two, and pole 3 is empty with room for one.
    const RingStackPuzzle puzzle{{{Pink, Green}, {Green}, {Green, Green}, {}, {Pink}}, {3, 3, 2, 1, 3}};
    struct Case {
        RingStackMove move;
        bool allowed;
    };
    // 0 to 2 matches in colour but finds no room, 3 to 0 has no ring to take, and 0 to 5 names a
    // pole past the last index, 4, which must be refused, not read.
    for (const Case c : {Case{{0, 1}, true}, Case{{0, 2}, false}, Case{{0, 3}, true}, Case{{0, 4}, false},
                         Case{{0, 0}, false}, Case{{3, 0}, false}, Case{{4, 3}, true}, Case{{0, 5}, false}})
        EXPECT_EQ(RingStackSolver::CanMove(puzzle, c.move), c.allowed) << c.move.from << " -> " << c.move.to;

    EXPECT_FALSE(RingStackSolver::IsSolved({{{Pink}, {Pink}, {Green}}, {3, 3, 3}})) << "pink on two poles";
    EXPECT_TRUE(RingStackSolver::IsSolved({{{Pink, Pink}, {}, {Green}}, {3, 3, 3}}))
        << "an empty pole is fine";
    EXPECT_FALSE(RingStackSolver::IsSolved({{{Pink, Green}, {}}, {3, 3}}));
    // The search must come back with no value here, not with an empty list of moves.
    const auto none = RingStackSolver::Solve({{{Pink, Green}, {Green, Pink}}, {2, 2}});
    EXPECT_FALSE(none.has_value()) << "two full poles and no room: no move at all";
}

TEST(RingStackBot, WinningModeWinsEveryAuthoredLevelThroughTheLevelFlowWithTheShortestSolution) {
    testing::BotLevelFlow flow(minigames::ring_stack::RingStackTemplate(),
                               {core::LevelIDs::Wa, core::LevelIDs::Wb, core::LevelIDs::Wc});
    testing::GameTestWorld& game = flow.game;

    std::vector<core::LevelIDs> started;
    std::vector<bool> completed;
    std::vector<int> carriesPerLevel;
    int scored = 0;
    CarryCounter counter;
    // Declared after the locals its handlers capture by reference, so it is destroyed before them.
    engine::Subscriptions subs;
    subs += core::LevelManager::LevelSessionStarted.Subscribe(
        [&] { started.push_back(core::LevelManager::Session().CurrentLevelID()); });
    // Stores the carries of the level that just ended and starts again from zero, so each entry
    // belongs to one level.
    subs += core::LevelManager::LevelSessionCompleted.Subscribe([&](bool ok) {
        completed.push_back(ok);
        carriesPerLevel.push_back(counter.carries);
        counter.carries = 0;
    });
    subs += core::MiniGameSystemManager::MiniGameScored.Subscribe([&](int) { ++scored; });
    const bool done = game.RunUntil(
        [&] {
            // The stop condition doubles as the hook for the counter, so carries are counted as
            // the run goes on.
            counter.Frame();
            return completed.size() == 3;
        },
        240);

    ASSERT_TRUE(done) << "levels completed: " << completed.size();
    EXPECT_EQ(completed, (std::vector<bool>{true, true, true}));
    EXPECT_EQ(started,
              (std::vector<core::LevelIDs>{core::LevelIDs::Wa, core::LevelIDs::Wb, core::LevelIDs::Wc}));
    EXPECT_EQ(carriesPerLevel, (std::vector<int>{3, 8, 12})) << "every carry landed where the plan wanted it";
    EXPECT_EQ(scored, 0) << "Ring Stack pays no money";
    EXPECT_EQ(core::GameDataManager::Score(), 0);
    EXPECT_EQ(game.ErrorCount(), 0);
}

// Checks after each frame what random play must keep true: no ring lost, added or recoloured, no
// pole overfilled, resting rings in their slots, and no lock left behind.
TEST(RingStackBot, RandomModeFumblesRingsAboutWithoutEverBreakingTheStacks) {
    for (int variant = 0; variant < 3; ++variant) {
        minigames::ring_stack::testing::RingStackPlay play(variant);
        play.World().MainScene().CreateGameObject("Bot").AddComponent<Autoplayer>(
            BotMode::Random, static_cast<uint32_t>(variant + 1));
        const minigames::ring_stack::RingStackLook& look = ShippedLayouts()->look;
        // Rings of each colour at the start, the measure for the count taken in each frame below.
        std::map<RingColors, int> authored;
        for (const auto& pole : ShippedLayouts()->levels[static_cast<size_t>(variant)].poles)
            for (RingColors ring : pole.rings) ++authored[ring];

        CarryCounter counter;
        int homecomings = 0;
        // 3600 frames, one minute at 60 frames a second.
        for (int frame = 0; frame < 60 * 60; ++frame) {
            play.Frame();
            // Stands before the continue below, so the counter also forgets its old rings while no
            // level runs.
            counter.Frame();
            RingStackMiniGameManager* game = RunningRingStack();
            // A lucky win: the rings hop, then the level ends and loads again.
            if (!game || game->IsLevelCompleted()) continue;
            std::map<RingColors, int> seen;
            bool moving = false;
            for (const auto& poleRef : game->CurrentLevel()->LevelPoles()) {
                const PolesController& pole = *poleRef;
                ASSERT_LE(pole.CurrentCapacity(), pole.MaxCapacity());
                for (int k = 0; k < pole.CurrentCapacity(); ++k) {
                    const RingController& ring = *pole.RingAt(k);
                    ++seen[ring.RingColor()];
                    // A ring in motion is still listed on a pole, so it is counted above, but it
                    // lies between slots and its position is not checked.
                    if (ring.IsSelected() || ring.IsLanding()) {
                        moving = true;
                        continue;
                    }
                    // A ring learns its pole when it is first picked up.
                    ASSERT_TRUE(!ring.CurrentPole() || ring.CurrentPole() == &pole);
                    ASSERT_LT(engine::Vec3::Distance(
                                  ring.transform().Position(),
                                  pole.transform().Position() + engine::Vector3(0, look.SlotHeight(k), 0)),
                              1e-4f)
                        << "a resting ring sits in its slot";
                }
            }
            // Maps compare keys as well as counts, so a colour that vanished from all poles fails
            // just like one ring too many.
            ASSERT_EQ(seen, authored) << "variant " << variant << ", frame " << frame;
            // Moves may be locked while a ring is carried or landing, so the lock is checked only
            // once all rings rest.
            if (!moving) {
                ASSERT_TRUE(game->MoveEnabled()) << "never stuck locked";
            }
            // Adds one for each frame of a landing on the ring's own pole, not one for each carry,
            // so the total only tells whether this happened at all.
            for (const RingController* ring : game->gameObject().GetComponentsInChildren<RingController>())
                if (ring->IsLanding() && ring->TargetPole() == ring->CurrentPole()) ++homecomings;
        }
        EXPECT_GT(counter.carries, 20) << "variant " << variant;
        EXPECT_GT(homecomings, 0) << "some carries were not allowed and went home, variant " << variant;
        EXPECT_EQ(play.game.ErrorCount(), 0);
    }
}

// Ring Stack cannot be lost, so a random player that never sorts the rings would stop a long run for good.
TEST(RingStackBot, RandomModeStillFinishesEveryLayout) {
    for (int variant = 0; variant < 3; ++variant) {
        minigames::ring_stack::testing::RingStackPlay play(variant);
        play.World().MainScene().CreateGameObject("Bot").AddComponent<Autoplayer>(
            BotMode::Random, static_cast<uint32_t>(variant + 1));
        bool finished = false;
        for (int frame = 0; frame < 60 * 60 * 5 && !finished; ++frame) {
            play.Frame();
            const RingStackMiniGameManager* game = RunningRingStack();
            // A null manager gives false, so the loop runs on while no level is there. The limit
            // of 60 * 60 * 5 frames is five minutes.
            finished = game && game->IsLevelCompleted();
        }
        EXPECT_TRUE(finished) << "variant " << variant << " not sorted in five minutes of random play";
    }
}

// The order of calls is the rule under test: Tick opens a round, and a press that no call has kept
// since the previous Tick ends at the next one.
TEST(BotPointer, AHeldPressLastsWhileItIsKeptAndGoesAtTheFirstTickNobodyKeptIt) {
    engine::World world;
    BotPointer pointer(world.System<engine::EventSystem>());
    const engine::Input& input = engine::Input::Of(world);
    ASSERT_TRUE(pointer.Press({100, 100}));
    EXPECT_FALSE(pointer.Tap({10, 10})) << "one press at a time";
    world.Frame();
    EXPECT_TRUE(input.GetMouseButton(0));
    for (int i = 0; i < 3; ++i) {
        pointer.Tick();
        // The moves go to x = 120, 140 and 160. Each comes after a Tick and so keeps the press
        // alive for the following one.
        pointer.MoveTo({100.f + 20.f * static_cast<float>(i + 1), 100});
        world.Frame();
        EXPECT_TRUE(input.GetMouseButton(0));
    }
    EXPECT_EQ(input.MousePosition(), engine::Vector3(160, 100, 0));
    pointer.Tick();  // kept by the last move
    world.Frame();
    EXPECT_TRUE(pointer.IsHolding());
    pointer.Tick();  // nobody kept it since
    // The pointer drops the press within Tick itself; the button is read only after the next world
    // frame.
    EXPECT_FALSE(pointer.IsPressing());
    world.Frame();
    EXPECT_FALSE(input.GetMouseButton(0));
}

}  // namespace
}  // namespace tidepool::bots
