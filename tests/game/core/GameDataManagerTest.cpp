// The player's stored record: keys, encodings and the banking of money.
#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/storage/MemorySettingsStore.h"
#include "game/core/GameDataManager.h"
#include "game/core/LevelManager.h"
#include "game/meta/RewardedKeysManager.h"
#include "game/ui/panels/GamePanelUI.h"
#include "tests/game/GameTestWorld.h"
#include "tests/game/TestMiniGame.h"

namespace tidepool::testing {
namespace {

using core::GameDataManager;
using core::LevelManager;

// Registers two templates but leaves the level order at its default, which opens with Ea, a Toma
// level.
GameTestWorld::Options TwoLevels() {
    GameTestWorld::Options options;
    options.miniGames = {TestMiniGameTemplate(core::MiniGameTypes::Toma),
                         TestMiniGameTemplate(core::MiniGameTypes::WaterBall)};
    return options;
}

// Notes which of the record's keys each committed transaction wrote, and which were written on their own.
class TransactionRecordingStore final : public engine::SettingsStore {
public:
    // One set of keys for each committed batch, in order of commit. A key written twice in a batch
    // shows once.
    std::vector<std::set<std::string>> committed;
    std::set<std::string> writtenAlone;

private:
    // The pointer leads into the map and holds until that key is erased; a later Put on the key
    // changes the value behind it. The map's std::less<> allows the lookup without building a
    // string.
    const engine::SettingValue* Find(std::string_view key) const override {
        auto it = _values.find(key);
        return it == _values.end() ? nullptr : &it->second;
    }
    void Put(std::string_view key, engine::SettingValue value) override {
        // Only keys that begin with two underscores are noted, so the MiniGamePlayed_ flags never
        // appear in either set.
        if (key.starts_with("__")) (_batch ? *_batch : writtenAlone).emplace(key);
        // Stored at once even inside a batch, so a read before the batch ends already sees the new
        // value.
        _values.insert_or_assign(std::string(key), std::move(value));
    }
    void Erase(std::string_view key) override { _values.erase(std::string(key)); }
    void EraseAll() override { _values.clear(); }
    void BeginBatch() override { _batch.emplace(); }
    void EndBatch(bool commit) override {
        // Needs a batch opened by BeginBatch, as the optional is dereferenced. The reset
        // afterwards makes later writes count as written alone.
        if (commit) committed.push_back(std::move(*_batch));
        _batch.reset();
    }

    std::map<std::string, engine::SettingValue, std::less<>> _values;
    std::optional<std::set<std::string>> _batch;
};

// A kill between the money and the level index would keep the money with the level still to play.
TEST(GameDataManagerTest, ACompletionSavesItsMoneyAndTheNextLevelInOneTransaction) {
    // Declared before the world, so it is destroyed after it; the world keeps a pointer to it.
    TransactionRecordingStore store;
    GameTestWorld game(store, TwoLevels());
    store.writtenAlone.clear();  // whatever start-up wrote
    RunningTestMiniGame()->Gain(30);
    RunningTestMiniGame()->Finish(true);
    game.RunFor(0.6);
    // The committed list is not cleared after start-up, so this also demands that start-up itself
    // commits no batch.
    ASSERT_EQ(store.committed.size(), 1u);
    EXPECT_EQ(store.committed[0], (std::set<std::string>{"__SCORESAVEKEY__", "__FISHLEVELSAVEKEY__"}));
    // The batch alone does not prove this: a key could be in it and also have been written
    // separately.
    EXPECT_FALSE(store.writtenAlone.contains("__SCORESAVEKEY__"));
    EXPECT_FALSE(store.writtenAlone.contains("__FISHLEVELSAVEKEY__"));
    EXPECT_EQ(store.GetInt("__SCORESAVEKEY__"), 30);
    // The session still reports the finished level while the store already holds the next one.
    EXPECT_EQ(store.GetInt("__FISHLEVELSAVEKEY__"), LevelManager::Session().CurrentLevelIndex() + 1);
}

TEST(GameDataManagerTest, ReadsTheStoredRecordUnderItsKeys) {
    struct Case {
        int vibration;
        bool on;
    };
    // Any value but 0 means on, negative ones included.
    for (const Case c : {Case{1, true}, Case{0, false}, Case{7, true}, Case{-1, true}}) {
        engine::MemorySettingsStore store;
        // Written before the world is built, because start-up reads the record. The numbers differ
        // from one another, so a mix-up of keys would show.
        store.SetInt("__FISHLEVELSAVEKEY__", 1);
        store.SetInt("__SCORESAVEKEY__", -40);
        store.SetInt("__REWARDEDKEYKEY__", 2);
        store.SetInt("__VIBRATIONKEY__", c.vibration);
        GameTestWorld game(store, TwoLevels());
        EXPECT_EQ(GameDataManager::CurrentLevel(), 1);
        EXPECT_EQ(GameDataManager::Score(), -40) << "money is never clamped";
        EXPECT_EQ(GameDataManager::KeyCount(), 2);
        EXPECT_EQ(GameDataManager::IsVibrateEnabled(), c.on) << "stored " << c.vibration;
        EXPECT_EQ(LevelManager::Session().Score(), -40);
    }
}

TEST(GameDataManagerTest, VibrationToggleIsStoredAsOneOrZero) {
    GameTestWorld game(TwoLevels());
    ui::GamePanelUI::VibrationButtonClicked.Raise();
    // The first toggle gives 0, so vibration starts out on. The fallback of -1 tells a missing key
    // from a stored 0.
    EXPECT_EQ(game.Store().GetInt("__VIBRATIONKEY__", -1), 0);
    EXPECT_FALSE(GameDataManager::IsVibrateEnabled());
    ui::GamePanelUI::VibrationButtonClicked.Raise();
    EXPECT_EQ(game.Store().GetInt("__VIBRATIONKEY__", -1), 1);
}

TEST(GameDataManagerTest, MoneyFromOutsideTheMiniGameIsBankedAtOnceAndSurvivesARestart) {
    GameTestWorld game(TwoLevels());
    std::vector<int> announced;
    engine::Subscription nonMiniGame = LevelManager::NonMiniGameRelatedScoreUpdated.Subscribe(
        [&](int amount) { announced.push_back(amount); });
    // These 10 stay unbanked: the session shows them, the store does not. The store goes 0 + 500 =
    // 500, then 500 - 700 = -200, then -200 + 50 = -150, while the session stands at 510 after the
    // first reward.
    RunningTestMiniGame()->Gain(10);
    GameDataManager::Instance()->OnMoneyBubbleRewardedWatched(500);
    EXPECT_EQ(game.Store().GetInt("__SCORESAVEKEY__", 0), 500);
    EXPECT_EQ(LevelManager::Session().Score(), 510);
    GameDataManager::OnMergeGemsMoneyChanged(-700);
    EXPECT_EQ(game.Store().GetInt("__SCORESAVEKEY__", 0), -200);
    GameDataManager::Instance()->OnChestOpened(50, false);
    // The mini-game's own gain of 10 is not announced here, only the three amounts from outside
    // it.
    EXPECT_EQ(announced, (std::vector<int>{500, -700, 50}));

    // Drops the unbanked 10 and leaves the stored -150 as it was.
    LevelManager::LevelRestarted.Raise();
    EXPECT_EQ(game.Store().GetInt("__SCORESAVEKEY__", 0), -150) << "a restart takes back only unbanked money";
    EXPECT_EQ(GameDataManager::Instance()->CurrentSessionScore(), 0);
}

TEST(GameDataManagerTest, KeysCountUpWithPoppedBubblesAndResetWhenTheChestRoomOpens) {
    GameTestWorld game(TwoLevels());
    int updates = 0;
    engine::Subscription counted = GameDataManager::KeyCountUpdated.Subscribe([&] { ++updates; });
    meta::RewardedKeysManager::BubblePopped.Raise();
    meta::RewardedKeysManager::BubblePopped.Raise();
    EXPECT_EQ(GameDataManager::KeyCount(), 2);
    EXPECT_EQ(game.Store().GetInt("__REWARDEDKEYKEY__", -1), 2);
    meta::RewardedKeysManager::RewardedGameOpening.Raise();
    EXPECT_EQ(GameDataManager::KeyCount(), 0);
    EXPECT_EQ(game.Store().GetInt("__REWARDEDKEYKEY__", -1), 0);
    // Two popped bubbles and the reset to zero each raise the event once.
    EXPECT_EQ(updates, 3);
}

TEST(GameDataManagerTest, ThreeGainsThenARestartThenAGainAndACompletionBankOnlyTheLastGain) {
    GameTestWorld game(TwoLevels());
    // The 30 gained here are never banked: the restart discards them, and the completion banks
    // only the 5 gained after it.
    for (int i = 0; i < 3; ++i) RunningTestMiniGame()->Gain(10);
    ui::GamePanelUI::RestartLevelClicked.Raise();
    RunningTestMiniGame()->Gain(5);
    RunningTestMiniGame()->Finish(true);
    game.RunFor(0.6);
    EXPECT_EQ(game.Store().GetInt("__SCORESAVEKEY__", 0), 5);
    EXPECT_EQ(game.Store().GetInt("__FISHLEVELSAVEKEY__", 0),
              LevelManager::Session().CurrentLevelIndex() + 1);
}

TEST(GameDataManagerTest, PlayedBeforeFlagIsSetByTheFirstCompletionOfAGameType) {
    engine::MemorySettingsStore store;
    {
        // The inner scope ends the first world before the second starts on the same store, as when
        // a player closes the game and opens it again.
        GameTestWorld game(store, TwoLevels());
        EXPECT_FALSE(LevelManager::Session().HasPlayedThisMiniGameBefore());
        RunningTestMiniGame()->Finish(false);
        game.RunFor(0.6);
        EXPECT_EQ(store.GetInt("MiniGamePlayed_E", 0), 1) << "won or lost alike";
    }
    // Overwrites the level that the completion may have saved, and must come before the second
    // world is built, since start-up reads it.
    store.SetInt("__FISHLEVELSAVEKEY__", 26);  // entry 26 of the default order is Ea again
    GameTestWorld again(store, TwoLevels());
    EXPECT_EQ(LevelManager::Session().CurrentLevelID(), core::LevelIDs::Ea);
    // The flag belongs to the game type, not to the place in the order, so entry 26 counts as
    // played although only the first Ea was.
    EXPECT_TRUE(LevelManager::Session().HasPlayedThisMiniGameBefore());
}

}  // namespace
}  // namespace tidepool::testing
