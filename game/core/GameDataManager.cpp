/*
 * Keeps the player's level, money, keys and vibration setting in step with the settings store, and
 * turns game events into changes of that record. Initialize loads the record and then subscribes
 * the handlers. Level scores gather in _currentSessionScore, which lives in memory only, until a
 * completed session moves them to the stored balance; other money goes through BankNow. The static
 * getters read through _instance, so they give defaults before Initialize and after OnDestroy.
 */
#include "game/core/GameDataManager.h"

#include "engine/storage/SettingsStore.h"
#include "game/core/LevelManager.h"
#include "game/core/MiniGameManager.h"
#include "game/core/MiniGameSystemManager.h"
#include "game/meta/RewardedKeysManager.h"
#include "game/meta/chest_room/BaseChestBehaviour.h"
#include "game/ui/overlays/Floating3DRewardedMoneyBubbleUIElement.h"
#include "game/ui/panels/GamePanelUI.h"

namespace tidepool::core {

// Fills the fields directly rather than through the setters, so loading writes nothing back to the
// store.
void GameData::LoadFromStorage() {
    _currentLevel = _store.GetInt(LEVELKEY, 0);
    _score = _store.GetInt(SCOREKEY, 0);
    _currentKeyCount = _store.GetInt(REWARDEDKEYKEY, 0);
    _vibration = _store.GetInt(VIBRATIONKEY, 1) != 0;
}

void GameData::SetCurrentLevel(int level) {
    _currentLevel = level;
    _store.SetInt(LEVELKEY, level);
}

void GameData::SetScore(int score) {
    _score = score;
    _store.SetInt(SCOREKEY, score);
}

void GameData::SetCurrentKeyCount(int count) {
    _currentKeyCount = count;
    _store.SetInt(REWARDEDKEYKEY, count);
}

void GameData::SetVibration(bool on) {
    _vibration = on;
    _store.SetInt(VIBRATIONKEY, on ? 1 : 0);
}

int GameDataManager::CurrentLevel() {
    return _instance ? _instance->_gameData.CurrentLevel() : 0;
}
int GameDataManager::Score() {
    return _instance ? _instance->_gameData.Score() : 0;
}
int GameDataManager::KeyCount() {
    return _instance ? _instance->_gameData.CurrentKeyCount() : 0;
}
bool GameDataManager::IsVibrateEnabled() {
    return _instance ? _instance->_gameData.Vibration() : true;
}

void GameDataManager::Initialize() {
    _instance = this;
    // Must come before the subscriptions: the handlers add to the loaded values, and one that ran
    // earlier would store a sum based on zero over the saved balance.
    _gameData.LoadFromStorage();
    _subscriptions +=
        LevelManager::LevelSessionCompleted.Subscribe([this](bool ok) { OnLevelSessionCompleted(ok); });
    _subscriptions += LevelManager::LevelRestarted.Subscribe([this] { OnLevelRestarted(); });
    _subscriptions += LevelManager::Scored.Subscribe([this](int score) { OnLevelSessionScored(score); });
    _subscriptions +=
        meta::RewardedKeysManager::BubblePopped.Subscribe([this] { OnRewardedKeyBubblePopped(); });
    _subscriptions +=
        meta::RewardedKeysManager::RewardedGameOpening.Subscribe([this] { OnRewardedGameOpening(); });
    _subscriptions += meta::chest_room::BaseChestBehaviour::ChestOpened.Subscribe(
        [this](int amount, bool isRewarded) { OnChestOpened(amount, isRewarded); });
    _subscriptions +=
        ui::GamePanelUI::VibrationButtonClicked.Subscribe([this] { OnVibrationButtonClicked(); });
    _subscriptions += ui::Floating3DRewardedMoneyBubbleUIElement::RewardedWatched.Subscribe(
        [this](int amount) { OnMoneyBubbleRewardedWatched(amount); });
}

void GameDataManager::OnDestroy() {
    // If another manager has initialised in the meantime, the pointer is already its own and must
    // stay.
    if (_instance == this) _instance = nullptr;
}

void GameDataManager::OnLevelSessionScored(int score) {
    _currentSessionScore += score;
}

void GameDataManager::OnLevelRestarted() {
    // A mini-game with its own restart system goes on in place and keeps its session, so the money its
    // attempt earned (still shown as the session's money) is not lost; any other restart abandons it.
    const MiniGameManager* running = MiniGameSystemManager::CurrentMiniGameManager();
    // With no mini-game running the restart counts as an abandoned attempt, and the money is
    // dropped.
    if (running && running->HasOwnRestartSystem()) return;
    _currentSessionScore = 0;
}

// With a balance of 100, 30 earned in the session and level index 4, this stores a balance of 130
// and level 5. The next level is counted from the session's index, not from the stored level.
// RealScoreUpdated is not raised here.
void GameDataManager::OnLevelSessionCompleted(bool) {
    // The level's money and the move past it land together: a kill between two separate writes would keep
    // the money with the level still to play, and the player would earn it again.
    engine::SettingsStore::Transaction completion(_gameData.Store());
    _gameData.SetScore(_gameData.Score() + _currentSessionScore);
    _gameData.SetCurrentLevel(LevelManager::Session().CurrentLevelIndex() + 1);
    completion.Commit();
    // Without this the next completion would bank the same money again.
    _currentSessionScore = 0;
}

// Listeners receive the change, not the new total, and can already read the new balance from
// Score(). A purchase passed as -50 takes 200 to 150 and announces -50.
void GameDataManager::BankNow(int gainedMoneyAmount) {
    _gameData.SetScore(_gameData.Score() + gainedMoneyAmount);
    RealScoreUpdated.Raise(gainedMoneyAmount);
}

// Static, so the merge board needs no manager pointer; while there is no manager the amount is
// dropped and nothing is announced.
void GameDataManager::OnMergeGemsMoneyChanged(int gainedMoneyAmount) {
    if (_instance) _instance->BankNow(gainedMoneyAmount);
}

void GameDataManager::OnChestOpened(int gainedMoneyAmount, bool) {
    BankNow(gainedMoneyAmount);
}

void GameDataManager::OnMoneyBubbleRewardedWatched(int gainedMoneyAmount) {
    BankNow(gainedMoneyAmount);
}

// The new count is stored before the event goes out, so a listener that reads KeyCount() sees it.
void GameDataManager::OnRewardedKeyBubblePopped() {
    _gameData.SetCurrentKeyCount(_gameData.CurrentKeyCount() + 1);
    KeyCountUpdated.Raise();
}

// Opening the rewarded game spends all the keys held, whatever their number.
void GameDataManager::OnRewardedGameOpening() {
    _gameData.SetCurrentKeyCount(0);
    KeyCountUpdated.Raise();
}

void GameDataManager::OnVibrationButtonClicked() {
    _gameData.SetVibration(!_gameData.Vibration());
}

}  // namespace tidepool::core
