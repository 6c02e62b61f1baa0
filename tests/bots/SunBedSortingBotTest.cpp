// The Sun Bed Sorting bot on the whole start-up scene, and its solver.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <random>

#include "bots/Autoplayer.h"
#include "bots/sun_bed_sorting/SunBedSortingBot.h"
#include "bots/sun_bed_sorting/SunBedSortingSolver.h"
#include "engine/core/Subscription.h"
#include "engine/math/Mathf.h"
#include "game/core/GameDataManager.h"
#include "tests/bots/BotLevelFlow.h"
#include "tests/game/minigames/sun_bed_sorting/SunBedSortingPlay.h"

namespace tidepool::bots {
namespace {

using minigames::sun_bed_sorting::kPlaceCount;
using minigames::sun_bed_sorting::ObjectPlace;
using minigames::sun_bed_sorting::ObjectToSort;
using minigames::sun_bed_sorting::ObjectToSortType;
using minigames::sun_bed_sorting::SunBedSortingController;
using minigames::sun_bed_sorting::SunBedSortingMiniGameManager;
using minigames::sun_bed_sorting::testing::ShippedContent;
using enum minigames::sun_bed_sorting::ObjectToSortType;

// A fresh level on four beds of three, as the game would see it before its first check.
SunBedSortingPuzzle FourBeds(std::vector<ObjectToSortType> places) {
    SunBedSortingPuzzle puzzle;
    puzzle.places = std::move(places);
    // Sized from puzzle.places, because the parameter has already been moved from.
    puzzle.locked.assign(puzzle.places.size(), false);
    // Bed b covers places 3b to 3b + 2, so bed 2 holds 6, 7 and 8. The list must therefore have
    // twelve places. No bed is marked done here, even one that starts full of a single colour; a
    // caller that needs that does it itself.
    for (int bed = 0; bed < 4; ++bed) puzzle.groups.push_back({3 * bed, 3 * bed + 1, 3 * bed + 2});
    puzzle.done.assign(4, false);
    return puzzle;
}

// Each bed adds its items minus those of its most frequent colour: Red, Red, Blue adds 3 - 2 = 1.
// The true number of moves can be higher, since a colour spread over several beds with no other
// beside it adds 0: Red alone on one bed and two Reds on another still need a move.
int Misplaced(const SunBedSortingPuzzle& puzzle) {
    // A lower bound of the moves: items that share a bed with another colour (or with fewer of theirs).
    int away = 0;
    for (const auto& group : puzzle.groups) {
        std::map<ObjectToSortType, int> count;
        for (const int place : group)
            if (puzzle.places[static_cast<size_t>(place)] != Empty)
                ++count[puzzle.places[static_cast<size_t>(place)]];
        int most = 0;
        int items = 0;
        for (const auto& [type, n] : count) {
            most = std::max(most, n);
            items += n;
        }
        away += items - most;
    }
    return away;
}

// Takes the puzzle by value, because replaying the plan changes it. A failed ASSERT leaves only
// this helper, so the calling test goes on with its next layout.
void ExpectSolves(SunBedSortingPuzzle puzzle, const std::string& what) {
    const int items = static_cast<int>(std::count_if(puzzle.places.begin(), puzzle.places.end(),
                                                     [](ObjectToSortType t) { return t != Empty; }));
    const auto moves = SunBedSortingSolver::Solve(puzzle);
    ASSERT_TRUE(moves.has_value()) << what;
    // The plan need not be the shortest, but it may use at most two moves an item: with six items,
    // twelve.
    EXPECT_LE(static_cast<int>(moves->size()), 2 * items) << what;
    // Must come before the replay, as Misplaced has to see the starting position.
    EXPECT_GE(static_cast<int>(moves->size()), Misplaced(puzzle)) << what;
    for (const SunBedSortingMove move : *moves) {
        ASSERT_TRUE(SunBedSortingSolver::CanMove(puzzle, move)) << what;
        SunBedSortingSolver::Apply(puzzle, move);
    }
    EXPECT_TRUE(SunBedSortingSolver::IsSolved(puzzle)) << what;
}

TEST(SunBedSortingSolver, KnowsTheRulesAndWinsEveryAuthoredLevelAndAnyShuffleOfThem) {
    // Bed 0 lacks one Red, which lies between two Blues on bed 1; the third Blue is alone in the
    // middle of bed 2, and bed 3 is empty.
    SunBedSortingPuzzle puzzle =
        FourBeds({Red, Red, Empty, Blue, Red, Blue, Empty, Blue, Empty, Empty, Empty, Empty});
    EXPECT_FALSE(SunBedSortingSolver::CanMove(puzzle, {0, 1})) << "into an occupied place";
    EXPECT_FALSE(SunBedSortingSolver::CanMove(puzzle, {2, 6})) << "nothing to move";
    EXPECT_TRUE(SunBedSortingSolver::CanMove(puzzle, {4, 2}));
    // Apply does more than move the item: when the move completes a bed it also marks the bed done
    // and locks its three places, which the next checks rely on.
    SunBedSortingSolver::Apply(puzzle, {4, 2});
    EXPECT_TRUE(puzzle.done[0]);
    EXPECT_TRUE(puzzle.locked[0] && puzzle.locked[1] && puzzle.locked[2]);
    EXPECT_FALSE(SunBedSortingSolver::CanMove(puzzle, {0, 4})) << "a done bed's items stay";
    // A move within bed 1 leaves Blue, Blue, Empty, so the bed is not done until 7 to 5 brings in
    // the third Blue. The empty beds 2 and 3 do not stand in the way of the win.
    SunBedSortingSolver::Apply(puzzle, {5, 4});
    EXPECT_FALSE(puzzle.done[1]);
    SunBedSortingSolver::Apply(puzzle, {7, 5});
    EXPECT_TRUE(SunBedSortingSolver::IsSolved(puzzle));

    for (size_t level = 0; level < ShippedContent()->levels.size(); ++level) {
        const auto& objects = ShippedContent()->levels[level].levelObjects;
        ExpectSolves(FourBeds({objects.begin(), objects.end()}), "level " + std::to_string(level));
    }
    // The fixed seed repeats the same layouts from run to run, but std::shuffle may order them
    // differently in another standard library, so a shuffle number in a failure is only good for
    // the same one.
    std::mt19937 random(11);
    for (int shuffle = 0; shuffle < 300; ++shuffle) {
        std::vector<ObjectToSortType> places(kPlaceCount, Empty);
        // Goes round 1, 2, 3, so each number of colours gets 100 of the 300 shuffles.
        const int colours = 1 + shuffle % 3;
        // i / 3 gives 0, 0, 0, 1, 1, 1 and so on: three items of each colour, just enough to fill
        // one bed. This counts on the enum's values from 0 up being colours.
        for (int i = 0; i < 3 * colours; ++i)
            places[static_cast<size_t>(i)] = static_cast<ObjectToSortType>(i / 3);
        std::shuffle(places.begin(), places.end(), random);
        SunBedSortingPuzzle start = FourBeds(places);
        // The game checks the level once before the first move.
        for (size_t g = 0; g < start.groups.size(); ++g) {
            std::map<ObjectToSortType, int> count;
            for (const int place : start.groups[g]) ++count[start.places[static_cast<size_t>(place)]];
            // Empty is counted as a type of its own, so Red, Red, Empty has two entries and fails,
            // and three empty places have one entry but are ruled out by the second test. Only a
            // full bed of one colour passes.
            if (count.size() == 1 && !count.contains(Empty)) {
                // Sets the same marks that Apply leaves on a completed bed, so the solver starts
                // with that bed closed.
                start.done[g] = true;
                for (const int place : start.groups[g]) start.locked[static_cast<size_t>(place)] = true;
            }
        }
        ExpectSolves(start, "shuffle " + std::to_string(shuffle));
    }
}

SunBedSortingMiniGameManager* RunningSunBedSorting() {
    return dynamic_cast<SunBedSortingMiniGameManager*>(core::MiniGameSystemManager::CurrentMiniGameManager());
}

// Plays the three levels in a row and compares each one's money and carries with what its beds pay
// and what the solver plans.
TEST(SunBedSortingBot, WinningModeWinsQaQbAndQcThroughTheLevelFlowEarningFiftyABed) {
    testing::BotLevelFlow flow(minigames::sun_bed_sorting::SunBedSortingTemplate(),
                               {core::LevelIDs::Qa, core::LevelIDs::Qb, core::LevelIDs::Qc});
    testing::GameTestWorld& game = flow.game;

    std::vector<core::LevelIDs> started;
    std::vector<bool> completed;
    std::vector<int> moneyPerLevel;
    int levelMoney = 0;
    std::map<const ObjectToSort*, bool> dragged;
    int carries = 0;
    std::vector<int> carriesPerLevel;
    engine::Subscriptions subs;
    subs += core::LevelManager::LevelSessionStarted.Subscribe(
        [&] { started.push_back(core::LevelManager::Session().CurrentLevelID()); });
    subs += core::MiniGameSystemManager::MiniGameScored.Subscribe([&](int amount) { levelMoney += amount; });
    // Closes the books of a level: its money and carries are stored and set back to zero. A
    // payment announced after this would count for the next level, so the expected sums also check
    // that the last bed pays before the level completes.
    subs += core::LevelManager::LevelSessionCompleted.Subscribe([&](bool ok) {
        completed.push_back(ok);
        moneyPerLevel.push_back(levelMoney);
        levelMoney = 0;
        carriesPerLevel.push_back(carries);
        carries = 0;
    });
    const bool done = game.RunUntil(
        [&] {
            if (const SunBedSortingMiniGameManager* running = RunningSunBedSorting()) {
                for (const auto& item : running->Controller()->ObjectToSorts()) {
                    // dragged still holds the answer of the previous look here. The line below
                    // updates it, and with the two swapped no carry would ever be counted.
                    if (item && item->IsOnDrag() && !dragged[item.get()]) ++carries;
                    if (item) dragged[item.get()] = item->IsOnDrag();
                }
            }
            return completed.size() == 3;
        },
        240);

    ASSERT_TRUE(done) << "levels completed: " << completed.size();
    EXPECT_EQ(completed, (std::vector<bool>{true, true, true}));
    EXPECT_EQ(started,
              (std::vector<core::LevelIDs>{core::LevelIDs::Qa, core::LevelIDs::Qb, core::LevelIDs::Qc}));
    // Qa sorts two colours, Qb and Qc three: one bed of each colour done, 50 each.
    EXPECT_EQ(moneyPerLevel, (std::vector<int>{100, 150, 150}));
    // Lets the game run on a little after the last completion before the banked score is read: 100
    // + 150 + 150 = 400.
    game.RunFor(0.2);
    EXPECT_EQ(core::GameDataManager::Score(), 400) << "every level banks what its beds earned";
    // Every carry took the item where the plan wanted it: as many as the solver planned.
    std::vector<int> planned;
    for (const auto& level : ShippedContent()->levels) {
        SunBedSortingPuzzle puzzle = FourBeds({level.levelObjects.begin(), level.levelObjects.end()});
        // Reads the plan without a check, as the solver test above already demands a solution for
        // each shipped level.
        planned.push_back(static_cast<int>(SunBedSortingSolver::Solve(puzzle)->size()));
    }
    EXPECT_EQ(carriesPerLevel, planned);
    EXPECT_EQ(game.ErrorCount(), 0);
}

// Follows each item from frame to frame: item and place must point at each other, resting items
// must sit on their place, and the items of each type must stay as many as authored.
TEST(SunBedSortingBot, RandomModeFumblesItemsAboutWithoutEverLosingOrDoublingOne) {
    for (int variant = 0; variant < 3; ++variant) {
        minigames::sun_bed_sorting::testing::SunBedSortingPlay play(variant);
        play.game.World().MainScene().CreateGameObject("Bot").AddComponent<Autoplayer>(
            BotMode::Random, static_cast<uint32_t>(variant + 1));
        std::map<ObjectToSortType, int> authored;
        for (const ObjectToSortType type :
             ShippedContent()->levels[static_cast<size_t>(variant)].levelObjects)
            if (type != Empty) ++authored[type];

        int pickUps = 0;
        int homecomings = 0;
        std::map<const ObjectToSort*, bool> dragged;
        // The place an item owned when its drag began, kept to tell a carry that went home from
        // one that moved it.
        std::map<const ObjectToSort*, const ObjectPlace*> pickedFrom;
        const SunBedSortingController* watched = nullptr;
        // 2400 frames, 40 seconds at 60 a second.
        for (int frame = 0; frame < 60 * 40; ++frame) {
            play.Frame();
            SunBedSortingMiniGameManager* game = RunningSunBedSorting();
            // A lucky win: the level ends and loads again.
            if (!game || game->Controller()->IsWon()) continue;
            const SunBedSortingController& controller = *game->Controller();
            // A reloaded level has a new controller and new items. The old pointers are forgotten,
            // since a new item could sit at an old address and take over its drag state.
            if (watched != &controller) {
                watched = &controller;
                dragged.clear();
                pickedFrom.clear();
            }
            std::map<ObjectToSortType, int> seen;
            for (const auto& item : controller.ObjectToSorts()) {
                const ObjectPlace* place = item->TriggeredObjectPlace();
                ASSERT_NE(place, nullptr);
                // Holds during a drag as well: the item keeps a place, and that place still names
                // it.
                ASSERT_EQ(place->objectToSort(), item.get()) << "an item owns the place it belongs to";
                ++seen[item->Type()];
                if (item->IsOnDrag() && !dragged[item.get()]) {
                    ++pickUps;
                    pickedFrom[item.get()] = place;
                }
                // True only in the frame in which the drag ends, so each carry that went home
                // counts once.
                if (!item->IsOnDrag() && dragged[item.get()] && pickedFrom[item.get()] == place)
                    ++homecomings;
                // Comes after both comparisons, which need the state of the previous frame.
                dragged[item.get()] = item->IsOnDrag();
                // After its release an item drops for a while, so its position is checked only
                // when the drop is over.
                if (!item->IsOnDrag() && !item->IsDropping()) {
                    ASSERT_LT(engine::Vec3::Distance(item->transform().Position(),
                                                     place->ObjectPlacePivot()->Position()),
                              1e-4f)
                        << "a resting item sits on its place";
                }
            }
            ASSERT_EQ(seen, authored) << "variant " << variant << ", frame " << frame;
            // The loop above looks only at places that items point to. Counting all occupied
            // places also finds one that still names an item which has moved on.
            int occupied = 0;
            for (const auto& place : controller.ObjectPlaces()) occupied += place->objectToSort() ? 1 : 0;
            ASSERT_EQ(occupied, static_cast<int>(controller.ObjectToSorts().size()));
        }
        EXPECT_GT(pickUps, 20) << "variant " << variant;
        EXPECT_GT(homecomings, 0) << "some carries ended over an occupied place and went home, variant "
                                  << variant;
        EXPECT_EQ(play.game.ErrorCount(), 0);
    }
}

}  // namespace
}  // namespace tidepool::bots
