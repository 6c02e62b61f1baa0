// The Chicken Fight bot on the whole start-up scene, playing through the event system only.
#include <gtest/gtest.h>

#include <vector>

#include "bots/Autoplayer.h"
#include "bots/chicken_fight/ChickenFightBot.h"
#include "engine/core/Subscription.h"
#include "game/core/LevelManager.h"
#include "game/minigames/chicken_fight/ChickenFightLayout.h"
#include "game/minigames/chicken_fight/ChickenFightMiniGameManager.h"
#include "tests/game/minigames/chicken_fight/ChickenFightGame.h"

namespace tidepool::bots {
namespace {

using core::LevelIDs;
using core::LevelManager;
using minigames::chicken_fight::ChickenFightLayout;
using minigames::chicken_fight::ChickenFightMiniGameManager;
using minigames::chicken_fight::testing::ChickenFightGame;

// What happened to every level the bot played: the identifier, the outcome and the hearts the player kept.
struct Played {
    LevelIDs level;
    bool won;
    int playerHearts;
};

// Collects the outcomes through static events. The handlers capture this, so a recorder must stay
// where it was built; its subscriptions are members and end with it.
struct Recorder {
    Recorder() {
        // Takes the hearts from the latest Watch() call, so the test has to call Watch() as the
        // frames run.
        subs += LevelManager::LevelSessionCompleted.Subscribe([this](bool ok) {
            played.push_back({LevelManager::Session().CurrentLevelID(), ok, lastHearts});
        });
        subs += LevelManager::LevelRestarted.Subscribe([this] { ++restarts; });
    }
    // The live duel goes before the completion is announced; its hearts are read while it plays.
    void Watch() {
        // With no duel alive the last reading is kept, which carries it over to the completion
        // handler.
        if (const ChickenFightMiniGameManager* duel = ChickenFightMiniGameManager::Instance())
            lastHearts = duel->PlayerCurrentHealth();
    }
    std::vector<Played> played;
    int restarts = 0;
    // Stays -1 until a duel has been seen, so a level completed without any reading fails the
    // heart checks.
    int lastHearts = -1;
    engine::Subscriptions subs;
};

TEST(ChickenFightBot, WinningModeWinsEveryAuthoredArenaWithoutLosingAHeart) {
    const std::vector<LevelIDs> order = {LevelIDs::Fa, LevelIDs::Fb, LevelIDs::Fc};
    ASSERT_GE(ChickenFightLayout::Load(ChickenFightLayout::DefaultPath()).variants.size(), order.size());
    ChickenFightGame f(order);
    testing::GameTestWorld& game = f.game;
    game.World().MainScene().CreateGameObject("Bot").AddComponent<Autoplayer>(BotMode::Win, 7u);
    Recorder recorder;
    // Watch() runs inside the condition, so the hearts are sampled each time it is tested. The
    // limit is 60 seconds a level, 180 for the three.
    ASSERT_TRUE(game.RunUntil(
        [&] {
            recorder.Watch();
            return recorder.played.size() == order.size();
        },
        60.0 * static_cast<double>(order.size())));
    for (size_t i = 0; i < order.size(); ++i) {
        EXPECT_EQ(recorder.played[i].level, order[i]);
        EXPECT_TRUE(recorder.played[i].won) << i;
        // Three hearts at the end means that none was lost on the way.
        EXPECT_EQ(recorder.played[i].playerHearts, 3) << "every enemy attack blocked, level " << i;
    }
    EXPECT_EQ(recorder.restarts, 0);
    EXPECT_EQ(f.Complaints(), 0);
}

TEST(ChickenFightBot, RandomModeMissesWindowsAndLosesFights) {
    int lost = 0;
    int retried = 0;
    int decided = 0;
    for (uint32_t seed = 1; seed <= 3; ++seed) {
        ChickenFightGame f;
        testing::GameTestWorld& game = f.game;
        game.World().MainScene().CreateGameObject("Bot").AddComponent<Autoplayer>(BotMode::Random, seed);
        Recorder recorder;
        // The result is not checked here; a seed that runs out of time shows up as a missing fight
        // in the total below.
        game.RunUntil(
            [&] {
                recorder.Watch();
                return recorder.played.size() == 2;
            },
            240.0);
        decided += static_cast<int>(recorder.played.size());
        retried += recorder.restarts;
        // A fight can go wrong in two ways: completed as lost, counted here, or restarted, counted
        // by the recorder. Either satisfies the last check.
        for (const Played& p : recorder.played) lost += p.won ? 0 : 1;
        // Ties the outcome to the hearts: a win leaves at least one, and a loss leaves exactly
        // none.
        for (const Played& p : recorder.played) EXPECT_TRUE(p.won ? p.playerHearts > 0 : p.playerHearts == 0);
    }
    // Three seeds with two completed levels each make 6.
    EXPECT_EQ(decided, 6) << "blind taps still decide every fight";
    EXPECT_GT(lost + retried, 0) << "and lose some of them";
}

}  // namespace
}  // namespace tidepool::bots
