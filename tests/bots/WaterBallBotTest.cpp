// The Water Ball bot on the whole start-up scene, playing through the event system only.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "bots/Autoplayer.h"
#include "bots/water_ball/WaterBallBot.h"
#include "engine/core/Subscription.h"
#include "game/core/GameDataManager.h"
#include "game/core/LevelManager.h"
#include "tests/game/minigames/water_ball/WaterBallGame.h"

namespace tidepool::bots {
namespace {

using core::LevelManager;
using minigames::water_ball::testing::WaterBallGame;

// Every level the bot finished, with the most throws it missed in any attempt of it, and every restart.
struct Recorder {
    Recorder() {
        subs += LevelManager::LevelSessionCompleted.Subscribe([this](bool ok) {
            won.push_back(ok);
            missed.push_back(mostMissed);
            mostMissed = 0;
        });
        subs += LevelManager::LevelRestarted.Subscribe([this] { ++restarts; });
        subs += LevelManager::Scored.Subscribe([this](int amount) { scored.push_back(amount); });
    }
    // The live mini-game goes before its completion is announced; its misses are read while it plays.
    void Watch() {
        if (const auto* game = WaterBallGame::Manager())
            mostMissed = std::max(mostMissed, game->CurrentMatchCount());
    }
    std::vector<bool> won;
    std::vector<int> missed;
    std::vector<int> scored;
    int restarts = 0;
    int mostMissed = 0;
    engine::Subscriptions subs;
};

TEST(WaterBallBot, WinningModeWinsKaWithItsFirstThrowEveryTime) {
    WaterBallGame f;
    f.game.World().MainScene().CreateGameObject("Bot").AddComponent<Autoplayer>(BotMode::Win, 7u);
    Recorder recorder;
    // Ka is the whole level order, so it comes round again.
    ASSERT_TRUE(f.game.RunUntil(
        [&] {
            recorder.Watch();
            return recorder.won.size() == 3;
        },
        90.0));
    EXPECT_EQ(recorder.won, (std::vector<bool>{true, true, true}));
    EXPECT_EQ(recorder.missed, (std::vector<int>{0, 0, 0}));
    EXPECT_EQ(recorder.scored, (std::vector<int>{50, 50, 50}));
    EXPECT_EQ(recorder.restarts, 0);
    EXPECT_GE(core::GameDataManager::Score(), 150) << "each level banked its 50 (the chest room may add)";
    EXPECT_EQ(f.Complaints(), 0);
}

TEST(WaterBallBot, RandomModeMissesThrowsAndStillDecidesEveryLevel) {
    int missed = 0;
    int decided = 0;
    for (uint32_t seed = 1; seed <= 4; ++seed) {
        SCOPED_TRACE(seed);
        WaterBallGame f;
        f.game.World().MainScene().CreateGameObject("Bot").AddComponent<Autoplayer>(BotMode::Random, seed);
        Recorder recorder;
        f.game.RunUntil(
            [&] {
                recorder.Watch();
                return recorder.won.size() == 2;
            },
            120.0);
        decided += static_cast<int>(recorder.won.size());
        for (size_t i = 0; i < recorder.won.size(); ++i) {
            missed += recorder.missed[i];
            if (!recorder.won[i]) {
                EXPECT_EQ(recorder.missed[i], 3) << "a level is lost only after three misses";
            }
        }
        EXPECT_EQ(f.Complaints(), 0);
    }
    EXPECT_EQ(decided, 8) << "blind taps still decide every level";
    EXPECT_GT(missed, 0) << "and miss throws";
}

}  // namespace
}  // namespace tidepool::bots
