// The reward bots on the whole start-up scene, through the pointer only: the winning one pops the key
// bubble and empties the chest room, offers included; the random one taps about and still gets out.
#include <gtest/gtest.h>

#include "bots/Autoplayer.h"
#include "engine/core/GameObject.h"
#include "game/core/GameDataManager.h"
#include "game/meta/RewardedKeysManager.h"
#include "game/meta/chest_room/BaseChestBehaviour.h"
#include "tests/game/meta/RewardsTestWorld.h"

namespace tidepool::bots {
namespace {

using testing::RewardsTestWorld;

// The handlers capture this, so a record has to stay where it was built; a copy would not receive
// their counts. _subs is declared last and so goes first, before the counters.
struct RoomRecord {
    RoomRecord() {
        _subs += meta::RewardedKeysManager::RewardedGameOpened.Subscribe([this] { ++openings; });
        _subs += meta::RewardedKeysManager::RewardedGameClosed.Subscribe([this] { ++closings; });
        _subs +=
            meta::chest_room::BaseChestBehaviour::ChestOpened.Subscribe([this](int amount, bool isRewarded) {
                (isRewarded ? rewardedChests : normalChests) += 1;
                money += amount;
            });
    }
    int openings = 0, closings = 0, normalChests = 0, rewardedChests = 0, money = 0;

private:
    engine::Subscriptions _subs;
};

// The tests call this after creating their RoomRecord, so that no event of the run comes before
// its handlers.
Autoplayer& StartBots(RewardsTestWorld& w, BotMode mode, uint32_t seed) {
    return w.World().MainScene().CreateGameObject("Autoplayer").AddComponent<Autoplayer>(mode, seed);
}

TEST(RewardsBot, TheWinningBotPopsTheKeyAndTakesEveryChestAndOfferOfTheRoom) {
    RewardsTestWorld::Setup setup;
    // The popped bubble brings the third key. Three keys and the three bonus keys open the six
    // normal chests expected below.
    setup.keysHeld = 2;
    RewardsTestWorld w(setup);
    RoomRecord room;
    StartBots(w, BotMode::Win, 1);
    ASSERT_TRUE(w.Game().RunUntil([&] { return room.closings == 1; }, 60.0));
    EXPECT_EQ(room.openings, 1);
    EXPECT_EQ(room.normalChests, 6) << "three keys, then three bonus keys";
    EXPECT_EQ(room.rewardedChests, 1);
    // Whatever the chests announced is the whole score, so nothing else may pay during this run
    // and no chest may pay twice.
    EXPECT_EQ(core::GameDataManager::Score(), room.money);
    EXPECT_EQ(w.AnalyticsEvents("GD_KeyBalloon_Pop").size(), 1u);
    EXPECT_EQ(w.AnalyticsEvents("UI_Button_Rewarded_MoreKeys").size(), 1u);
    EXPECT_EQ(w.Game().ErrorCount(), 0);
}

TEST(RewardsBot, TheWinningBotAsksTheMoneyBubbleForItsVideo) {
    RewardsTestWorld::Setup setup;
    setup.levelOrder = {core::LevelIDs::Ca, core::LevelIDs::Ea};
    RewardsTestWorld w(setup);
    StartBots(w, BotMode::Win, 1);
    // Waits for exactly 500: a score that jumped past it would run into the time limit and fail.
    ASSERT_TRUE(w.Game().RunUntil([] { return core::GameDataManager::Score() == 500; }, 10.0));
    EXPECT_EQ(w.AnalyticsEvents("GD_Rewarded_PrizeBalloon_Pop").size(), 1u) << "one tap, one video";
}

TEST(RewardsBot, TheRandomBotTapsAboutTheRoomAndGetsOut) {
    // Each seed gets a fresh world with two keys. Random taps may leave chests closed, so one
    // opened chest is enough.
    for (uint32_t seed = 1; seed <= 3; ++seed) {
        RewardsTestWorld::Setup setup;
        setup.keysHeld = 2;
        RewardsTestWorld w(setup);
        RoomRecord room;
        StartBots(w, BotMode::Random, seed);
        ASSERT_TRUE(w.Game().RunUntil([&] { return room.closings == 1; }, 120.0)) << "seed " << seed;
        EXPECT_GE(room.normalChests, 1) << "seed " << seed;
        EXPECT_EQ(w.Game().ErrorCount(), 0) << "seed " << seed;
    }
}

}  // namespace
}  // namespace tidepool::bots
