#include <gtest/gtest.h>

#include "bots/crossy_sharks/CrossySharksBot.h"
#include "engine/input/EventSystem.h"
#include "tests/game/minigames/crossy_sharks/CrossySharksHarness.h"

namespace tidepool::bots {
namespace {

using minigames::crossy_sharks::CrossySharkContent;
using minigames::crossy_sharks::testing::CrossySharksHarness;

struct Outcome {
    bool finished = false;  // the mini-game announced its end
    bool won = false;
    bool lost = false;  // the swimmers left can no longer make three
    int deaths = 0;
};

// Lets the bot play one layout on its own, through the event system only, until the mini-game is decided.
Outcome Play(int layoutIndex, BotMode mode, uint32_t seed, float maxSeconds = 120) {
    CrossySharksHarness h(layoutIndex);
    Outcome outcome;
    auto finished = h.manager->Finished.Subscribe([&](bool won) {
        outcome.finished = true;
        outcome.won = won;
    });
    BotPointer pointer(h.world.System<engine::EventSystem>());
    CrossySharksBot bot(*h.manager);
    engine::RandomSource random(seed);
    BotContext context{h.world, pointer, random, mode};
    for (int f = 0; f < static_cast<int>(maxSeconds * 60) && !outcome.finished && !outcome.lost; ++f) {
        pointer.Tick();
        bot.Tick(context);
        h.world.Frame();
        outcome.lost = h.manager->IsGameFinished() && h.manager->MoneyCounter() < 2;
    }
    for (const auto& swimmer : h.Level().RoadMoneys) outcome.deaths += swimmer->Dead ? 1 : 0;
    return outcome;
}

size_t AuthoredLayouts() {
    return CrossySharkContent::Load(CrossySharkContent::DefaultPath()).layouts.size();
}

TEST(CrossySharksBot, WinningModeWinsEveryAuthoredLayoutWithoutLosingASwimmer) {
    for (size_t i = 0; i < AuthoredLayouts(); ++i) {
        const Outcome outcome = Play(static_cast<int>(i), BotMode::Win, 1);
        EXPECT_TRUE(outcome.finished && outcome.won) << "layout " << i;
        EXPECT_EQ(outcome.deaths, 0) << "layout " << i;
    }
}

TEST(CrossySharksBot, RandomModeSwimsBlindAndLosesSwimmers) {
    int deaths = 0;
    int decided = 0;
    for (uint32_t seed = 1; seed <= 4; ++seed) {
        const Outcome outcome = Play(2, BotMode::Random, seed);
        deaths += outcome.deaths;
        decided += outcome.won || outcome.lost ? 1 : 0;
    }
    EXPECT_EQ(decided, 4);
    EXPECT_GT(deaths, 0);
}

TEST(CrossySharksPlanner, ForeseesTheSharkToItsEndAndBackAndForth) {
    const CrossySharksPlanner planner;
    struct Case {
        CrossySharksPlanner::Shark shark;
        float seconds;
        float x;
    };
    const Case cases[] = {
        {{0.f, 1.f, 1.5f, true, false}, 1.f, -1.5f},   // on its way to the left end
        {{0.f, 1.f, 1.5f, true, false}, 3.f, -1.5f},   // turned at -3 after 2 s, back 1.5
        {{0.f, 1.f, 1.5f, false, false}, 7.f, -1.5f},  // +3 after 2 s, -3 after 6 s, 1 s back
        {{2.f, 1.f, 2.f, false, false}, 4.5f, -1.f},   // +3 after 0.5 s, -3 after 3.5 s, 1 s back
        {{0.f, 1.f, 1.5f, true, true}, 0.5f, 0.f},     // biting: still where it stopped
        {{0.f, 1.f, 1.5f, true, true}, 1.5f, -1.5f},   // then on as before
    };
    for (const Case& c : cases) EXPECT_NEAR(planner.SharkX(c.shark, c.seconds), c.x, 1e-4f) << c.seconds;
}

TEST(CrossySharksPlanner, WaitsForTheLaneToClearAndStepsWhenNoSharkIsNear) {
    CrossySharksPlanner planner;
    CrossySharksPlanner::Situation situation;
    situation.finishZ = 2.f;  // three steps: 0 -> 0.57 -> 1.14 -> 1.71, home from there
    EXPECT_EQ(planner.FramesUntilTap(situation), 0);
    // A shark in the first lane right in front of the swimmer, swimming away to the left at 1.5 units a
    // second: the step waits until it is out of reach.
    situation.sharks.push_back({0.f, 0.57f, 1.5f, true, false});
    const std::optional<int> wait = planner.FramesUntilTap(situation);
    ASSERT_TRUE(wait.has_value());
    EXPECT_GT(*wait, 0);
    EXPECT_LT(*wait, 60);
}

}  // namespace
}  // namespace tidepool::bots
