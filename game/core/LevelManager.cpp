/*
 * Filters and sorts the levels once at start-up, then answers each load by replacing one session
 * record and raising LevelDataLoaded, on which the mini-game system builds the level. Mini-game
 * events come back through static events, update the session's score and go out again as level
 * events. SessionData is a window on the manager's own session pointer, so Initialize has to
 * attach it before the first load and OnDestroy has to detach it.
 */
#include "game/core/LevelManager.h"

#include "engine/log/Log.h"
#include "engine/storage/SettingsStore.h"
#include "game/core/GameConfig.h"
#include "game/core/GameDataManager.h"
#include "game/core/MiniGameSystemManager.h"
#include "game/core/TutorialManager.h"
#include "game/ui/panels/GamePanelUI.h"
#include "services/CV_AdUtility.h"

namespace tidepool::core {

// The static default record stands in when no session exists, so the getters need no null check:
// the score reads 0 and the strings are empty.
const PrivateSessionData& SessionData::Get() const {
    static const PrivateSessionData kNoSession;
    const PrivateSessionData* current = Current();
    return current ? *current : kNoSession;
}

void LevelManager::Initialize() {
    _instance = this;
    // The configured order drives the outer loop, so an id without a level is passed over, a level
    // outside the order is dropped, and a repeated id gives a repeated entry. Order 3, 1, 3 over
    // levels 1, 2, 3 gives 3, 1, 3.
    std::vector<LevelData> ordered;
    for (LevelIDs id : GameConfig::LevelOrder()) {
        for (const LevelData& level : _levels) {
            if (level.LevelID == id) {
                ordered.push_back(level);
                break;
            }
        }
    }
    _levels = std::move(ordered);
    // Returns before anything is subscribed or attached, so Session() stays empty.
    if (_levels.empty()) {
        engine::Log::Error("No Levels Found!");
        return;
    }

    _subscriptions += LevelSessionCompleted.Subscribe([this](bool ok) { OnLevelSessionCompleted(ok); });
    _subscriptions += ui::GamePanelUI::RestartLevelClicked.Subscribe([this] { OnRestartLevelClicked(); });
    _subscriptions +=
        MiniGameSystemManager::MiniGameScored.Subscribe([this](int amount) { OnMiniGameScored(amount); });
    _subscriptions += MiniGameSystemManager::MiniGameRestartedWithoutOwnRestartOption.Subscribe(
        [this] { OnMiniGameRestartedWithoutOwnRestartOption(); });
    _subscriptions += MiniGameSystemManager::MiniGameRestartedWithHasOwnRestartOption.Subscribe(
        [this] { OnMiniGameRestartedWithHasOwnRestartOption(); });
    _subscriptions +=
        GameDataManager::RealScoreUpdated.Subscribe([this](int amount) { OnRealScoreUpdated(amount); });
    _subscriptions += MiniGameSystemManager::MiniGameUnavailable.Subscribe(
        [this](MiniGameTypes type) { OnMiniGameUnavailable(type); });

    // The view gets the address of the unique_ptr, not of the record, so it follows each later
    // replacement. It must be set before LoadLevel, whose listeners read Session().
    _session._source = &_currentSession;
    LoadLevel(GameDataManager::CurrentLevel());
}

void LevelManager::OnDestroy() {
    // A manager that has been replaced as _instance must not detach the session view its successor
    // uses.
    if (_instance != this) return;
    _instance = nullptr;
    _session._source = nullptr;
}

void LevelManager::LoadLevel(int levelIndex) {
    if (_levels.empty()) return;
    // The signed count keeps a negative index negative for the remainder. With 5 levels, index 12
    // gives 2, and index -1 gives -1, then 4.
    const int count = static_cast<int>(_levels.size());
    // The remainder of the division, kept non-negative.
    const LevelData& entry = _levels[static_cast<size_t>(((levelIndex % count) + count) % count)];
    _currentLevelData = entry;

    auto session = std::make_unique<PrivateSessionData>();
    session->MiniGameType = entry.MiniGameType;
    session->CurrentLevelId = entry.LevelID;
    session->CurrentLevelIndex = levelIndex;
    session->MiniGameLevelIndex = entry.MiniGameLevel;
    session->Score = GameDataManager::Score();
    session->GameType = GameTypeOf(entry.LevelID);
    session->IsMoneyBubbledLevel = GameConfig::CanGameShowMoneyBubble(session->GameType);
    session->IsKeyBubbledLevel = GameConfig::CanGameShowKeyBubble(session->GameType);
    session->GameDescription = GameConfig::GetMiniGameDescription(session->GameType);
    // Read once at load, so it stays false for the whole first session even after completion has
    // written the stored flag.
    session->HasPlayedThisMiniGameBefore =
        _store.GetInt(std::string(kPlayedBeforeKeyPrefix) + session->GameType, 0) > 0;
    // Destroys the previous record, so a string reference taken from Session() earlier must not be
    // used past this point.
    _currentSession = std::move(session);

    // One start and at most one finish per session: whatever the previous session still waited for goes.
    _startedOnce = MiniGameSystemManager::MiniGameStarted.Subscribe([this](MiniGameTypes) {
        // Dropped before the raise, so a mini-game that starts again within the same session
        // announces no second start.
        _startedOnce.Reset();
        LevelSessionStarted.Raise();
    });
    _finishedOnce =
        MiniGameSystemManager::MiniGameFinished.Subscribe([this](MiniGameTypes, bool isSuccessful) {
            _finishedOnce.Reset();
            LevelSessionCompleted.Raise(isSuccessful);
        });

    // Cleared before the raise because OnMiniGameUnavailable may set it while LevelDataLoaded is
    // being handled; the check after the raise depends on that.
    _levelSkipPending = false;
    LevelDataLoaded.Raise();
    if (!_levelSkipPending) _skippedInARow = 0;
    // Offered at every load, restarts included; the pacing decides whether one shows.
    services::CV_AdUtility::ShowInterstitialAd("");
}

void LevelManager::LoadNextLevel() {
    // After the last entry the growing index wraps back to the first level inside LoadLevel.
    if (_currentSession) LoadLevel(_currentSession->CurrentLevelIndex + 1);
}

void LevelManager::OnMiniGameUnavailable(MiniGameTypes) {
    // A second report for the same load must neither count twice nor queue a second skip.
    if (!_currentSession || _levelSkipPending) return;
    _startedOnce.Reset();
    _finishedOnce.Reset();
    // With 3 levels, the first two skips in a row move on and the third reaches 3 and stops.
    if (++_skippedInARow >= _levels.size()) {
        engine::Log::Error("No playable levels: no level of the order has a mini-game template");
        return;
    }
    _levelSkipPending = true;
    // Next frame, so the load that found nothing to build finishes first and a run of unplayable levels
    // never nests loads inside loads.
    const int next = _currentSession->CurrentLevelIndex + 1;
    StartRoutine([this, next]() -> engine::Routine {
        co_await engine::NextFrame{};
        // Without a data manager nothing is stored, but the next level still loads.
        if (GameDataManager* data = GameDataManager::Instance()) data->StoreNextLevel(next);
        LoadLevel(next);
    });
}

void LevelManager::OnMiniGameScored(int amount) {
    if (!_currentSession) return;
    // Added before the raise, so listeners already read the new total: 50 with an amount of -10
    // shows 40.
    _currentSession->Score += amount;
    Scored.Raise(amount);
}

void LevelManager::OnRealScoreUpdated(int amount) {
    if (!_currentSession) return;
    // Money from outside the mini-game changes the same total but has its own event, so listeners
    // can tell the two sources apart.
    _currentSession->Score += amount;
    NonMiniGameRelatedScoreUpdated.Raise(amount);
}

void LevelManager::Restart() {
    if (!_currentSession) return;
    // Must come before the load: the mini-game system answers by tearing down its current
    // mini-game, which after the load would be the fresh one.
    LevelRestarted.Raise();
    LoadLevel(_currentSession->CurrentLevelIndex);
}

void LevelManager::OnRestartLevelClicked() {
    Restart();
}

void LevelManager::OnMiniGameRestartedWithoutOwnRestartOption() {
    Restart();
}

void LevelManager::OnMiniGameRestartedWithHasOwnRestartOption() {
    // No load follows, so the session, its score and its pending finish all carry on.
    LevelRestarted.Raise();
}

void LevelManager::OnLevelSessionCompleted(bool) {
    TutorialManager::HideHand();
    // A loss counts as played too. The key is built from GameType just as in LoadLevel, so levels
    // with the same GameType share one flag.
    if (!Session().HasPlayedThisMiniGameBefore())
        _store.SetInt(std::string(kPlayedBeforeKeyPrefix) + Session().GameType(), 1);
}

}  // namespace tidepool::core
