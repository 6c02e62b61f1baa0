#pragma once

#include <string_view>

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Subscription.h"

namespace tidepool::engine {
class SettingsStore;
}

namespace tidepool::core {

// The player's stored record. Every assignment writes through to the key/value store at once, under the
// keys existing players' progress is stored under; reading never touches the store.
class GameData {
public:
    static constexpr std::string_view LEVELKEY = "__FISHLEVELSAVEKEY__";
    static constexpr std::string_view SCOREKEY = "__SCORESAVEKEY__";
    static constexpr std::string_view REWARDEDKEYKEY = "__REWARDEDKEYKEY__";
    static constexpr std::string_view VIBRATIONKEY = "__VIBRATIONKEY__";

    explicit GameData(engine::SettingsStore& store) : _store(store) {}

    // For writes that must land together with others (SettingsStore::Transaction).
    engine::SettingsStore& Store() const { return _store; }

    // Reads the four values, with their defaults for a fresh install: level 0, no money, no keys, vibration
    // on.
    void LoadFromStorage();

    // Index of the next level to load; grows without bound.
    int CurrentLevel() const { return _currentLevel; }
    void SetCurrentLevel(int level);
    // The money balance; never clamped, so a caller's negative amount can take it below zero.
    int Score() const { return _score; }
    void SetScore(int score);
    // Keys held, 0 to 3.
    int CurrentKeyCount() const { return _currentKeyCount; }
    void SetCurrentKeyCount(int count);
    // Stored as 1 or 0; any stored value other than 0 reads as on.
    bool Vibration() const { return _vibration; }
    void SetVibration(bool on);

private:
    engine::SettingsStore& _store;
    int _currentLevel = 0;
    int _score = 0;
    int _currentKeyCount = 0;
    bool _vibration = true;
};

// Owns the player's record and banks the money a level earned: mini-game score stays unbanked until the
// level completes, won or lost (a restart that abandons the session drops it; a mini-game restarting itself
// in place keeps it, as it keeps its session), money from outside the mini-game (chest, money bubble, merge
// board) is banked at once and announced through RealScoreUpdated.
class GameDataManager final : public engine::Behaviour {
public:
    inline static engine::Event<int> RealScoreUpdated;
    inline static engine::Event<> KeyCountUpdated;

    explicit GameDataManager(engine::SettingsStore& store) : _gameData(store) {}

    static GameDataManager* Instance() { return _instance; }
    // Read the loaded record (defaults while there is no manager).
    static int CurrentLevel();
    static int Score();
    static int KeyCount();
    static bool IsVibrateEnabled();

    // Once, first of the managers at start-up: loads the record and subscribes.
    void Initialize();

    const GameData& Data() const { return _gameData; }
    int CurrentSessionScore() const { return _currentSessionScore; }

    // Stores the index of the next level without a completion: the level flow skips an unplayable level
    // this way.
    void StoreNextLevel(int levelIndex) { _gameData.SetCurrentLevel(levelIndex); }

    // A merge-board purchase, called with its (negative) price.
    static void OnMergeGemsMoneyChanged(int gainedMoneyAmount);
    // A chest of the chest room opened; the flag is not read.
    void OnChestOpened(int gainedMoneyAmount, bool isRewarded);
    // The money bubble's rewarded video paid out.
    void OnMoneyBubbleRewardedWatched(int gainedMoneyAmount);

protected:
    void OnDestroy() override;

private:
    void OnLevelSessionScored(int score);
    void OnLevelRestarted();
    void OnLevelSessionCompleted(bool isSuccessful);
    void OnRewardedKeyBubblePopped();
    void OnRewardedGameOpening();
    void OnVibrationButtonClicked();
    void BankNow(int gainedMoneyAmount);

    inline static GameDataManager* _instance = nullptr;

    GameData _gameData;
    int _currentSessionScore = 0;
    engine::Subscriptions _subscriptions;
};

}  // namespace tidepool::core
