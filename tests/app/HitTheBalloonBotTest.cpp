// End to end: the Hit the Balloon bot on the whole start-up scene, handed the game by the autoplayer as the
// headless game does: it must win every authored variant, and in random mode lose attempts and win some.
#include <gtest/gtest.h>

#include <vector>

#include "bots/Autoplayer.h"
#include "engine/core/Subscription.h"
#include "game/core/GameDataManager.h"
#include "game/core/LevelManager.h"
#include "game/minigames/hit_the_balloon/HitTheWaterBalloonLayout.h"
#include "tests/game/minigames/hit_the_balloon/HitTheBalloonTestSupport.h"

namespace tidepool::bots {
namespace {

using minigames::hit_the_balloon::HitTheWaterBalloonLayout;
using minigames::hit_the_balloon::testing::BalloonLevels;
using tidepool::testing::GameTestWorld;

struct Played {
    Played() {
        _subs +=
            core::LevelManager::LevelSessionCompleted.Subscribe([this](bool ok) { completed.push_back(ok); });
        _subs += core::LevelManager::LevelRestarted.Subscribe([this] { ++restarts; });
        _subs += core::LevelManager::Scored.Subscribe([this](int amount) { scored += amount; });
    }
    std::vector<bool> completed;
    int restarts = 0;
    int scored = 0;

private:
    engine::Subscriptions _subs;
};

Autoplayer& AddAutoplayer(GameTestWorld& game, BotMode mode, uint32_t seed) {
    return game.World().MainScene().CreateGameObject("Autoplayer").AddComponent<Autoplayer>(mode, seed);
}

TEST(HitTheBalloonBot, WinningModeWinsEveryAuthoredVariantAndEarnsTwentyFivePerBalloon) {
    const HitTheWaterBalloonLayout layout = HitTheWaterBalloonLayout::Load();
    ASSERT_EQ(layout.variants.size(), 3u) << "the test world plays Xa, Xb and Xc";
    int balloons = 0;
    for (const HitTheWaterBalloonLayout::Variant& variant : layout.variants)
        balloons += static_cast<int>(variant.balloons.size());

    GameTestWorld game(BalloonLevels());
    Played played;
    AddAutoplayer(game, BotMode::Win, 7);
    ASSERT_TRUE(game.RunUntil([&] { return played.completed.size() == layout.variants.size(); }, 120.0));
    EXPECT_EQ(played.completed, std::vector<bool>(layout.variants.size(), true));
    EXPECT_EQ(played.restarts, 0);
    EXPECT_EQ(played.scored, 25 * balloons);
    // The level-end popup banks the third level's money as it opens.
    EXPECT_EQ(core::GameDataManager::Score(), 25 * balloons);
    EXPECT_EQ(game.ErrorCount(), 0);
}

TEST(HitTheBalloonBot, RandomModeLosesAttemptsAndStillWinsSomeLevels) {
    int lost = 0;
    int won = 0;
    for (uint32_t seed = 1; seed <= 4; ++seed) {
        GameTestWorld game(BalloonLevels());
        Played played;
        AddAutoplayer(game, BotMode::Random, seed);
        game.RunFor(40.0);
        for (bool ok : played.completed) (ok ? won : lost) += 1;
        lost += played.restarts;
        EXPECT_EQ(game.ErrorCount(), 0) << "seed " << seed;
    }
    EXPECT_GT(lost, 0);
    EXPECT_GT(won, 0) << "a tap drawn at random lands in the green often enough";
}

}  // namespace
}  // namespace tidepool::bots
