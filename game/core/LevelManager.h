#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Subscription.h"
#include "game/core/LevelData.h"
#include "game/core/LevelIDs.h"
#include "game/core/MiniGameTypes.h"

namespace tidepool::engine {
class SettingsStore;
}

namespace tidepool::core {

// The mutable record of one loaded level. Everything but Score is fixed when the level loads.
struct PrivateSessionData {
    std::optional<MiniGameTypes> MiniGameType;
    LevelIDs CurrentLevelId = LevelIDs::Aa;
    int CurrentLevelIndex = 0;  // not wrapped: the player-facing level number is this + 1
    int MiniGameLevelIndex = 0;
    int Score = 0;  // the money shown during play: the banked money at load plus the level's changes
    std::string GameType;
    bool IsMoneyBubbledLevel = false;
    bool IsKeyBubbledLevel = false;
    std::string GameDescription;
    bool HasPlayedThisMiniGameBefore = false;
};

// The read-only view of the level loaded last (LevelManager::Session()). It always shows the current session;
// before the first level loads (or after the level manager has gone) it shows an empty one.
class SessionData {
public:
    bool HasSession() const { return Current() != nullptr; }
    int CurrentLevelIndex() const { return Get().CurrentLevelIndex; }
    LevelIDs CurrentLevelID() const { return Get().CurrentLevelId; }
    // CrossySharks when the session names none.
    MiniGameTypes MiniGameType() const { return Get().MiniGameType.value_or(MiniGameTypes::CrossySharks); }
    int Score() const { return Get().Score; }
    int MiniGameLevelIndex() const { return Get().MiniGameLevelIndex; }
    bool IsMoneyBubbledLevel() const { return Get().IsMoneyBubbledLevel; }
    bool IsKeyBubbledLevel() const { return Get().IsKeyBubbledLevel; }
    const std::string& GameDescription() const { return Get().GameDescription; }
    bool HasPlayedThisMiniGameBefore() const { return Get().HasPlayedThisMiniGameBefore; }
    const std::string& GameType() const { return Get().GameType; }

private:
    friend class LevelManager;

    const PrivateSessionData* Current() const { return _source ? _source->get() : nullptr; }
    const PrivateSessionData& Get() const;

    const std::unique_ptr<PrivateSessionData>* _source = nullptr;
};

// Turns the configured level order into the list of playable levels, loads the level the player record
// names, keeps one session per loaded level and announces every step of a level's life.
//
// Per session: LevelDataLoaded (the mini-game is built now), then once LevelSessionStarted (the mini-game
// started), then at most once LevelSessionCompleted (it finished, won or lost). A restart abandons the
// session without completion and loads a fresh one for the same index, except for a mini-game with its own
// restart system, which keeps its session.
//
// A level whose mini-game has no template cannot be played: it is logged with its identifier and skipped
// on the next frame, as if completed without money and without a level-end screen (no completion event, no
// analytics): the next index is stored and the next level loads. When a whole pass over the list finds no
// playable level, the skipping stops with the error "No playable levels".
class LevelManager final : public engine::Behaviour {
public:
    static constexpr std::string_view kPlayedBeforeKeyPrefix = "MiniGamePlayed_";

    inline static engine::Event<> LevelDataLoaded;
    inline static engine::Event<> LevelSessionStarted;
    inline static engine::Event<bool> LevelSessionCompleted;
    inline static engine::Event<> LevelRestarted;
    inline static engine::Event<int> Scored;
    inline static engine::Event<int> NonMiniGameRelatedScoreUpdated;

    explicit LevelManager(engine::SettingsStore& store) : _store(store) {}

    static LevelManager* Instance() { return _instance; }
    static const SessionData& Session() { return _session; }

    // The authored levels, in any order (the scene's list); Initialize replaces them with the ordered list.
    void SetLevels(std::vector<LevelData> levels) { _levels = std::move(levels); }
    const std::vector<LevelData>& Levels() const { return _levels; }
    const LevelData* CurrentLevelData() const { return _currentSession ? &_currentLevelData : nullptr; }

    // Once, at start-up (after the tutorial, before the rate-us manager).
    void Initialize();
    // The level at levelIndex, wrapped into the list; the index itself keeps growing.
    void LoadLevel(int levelIndex);
    void LoadNextLevel();

protected:
    void OnDestroy() override;

private:
    void OnLevelSessionCompleted(bool isSuccessful);
    void OnRestartLevelClicked();
    void OnMiniGameScored(int amount);
    void OnMiniGameRestartedWithoutOwnRestartOption();
    void OnMiniGameRestartedWithHasOwnRestartOption();
    void OnRealScoreUpdated(int amount);
    void OnMiniGameUnavailable(MiniGameTypes type);
    void Restart();

    inline static LevelManager* _instance = nullptr;
    inline static SessionData _session;

    engine::SettingsStore& _store;
    std::vector<LevelData> _levels;
    LevelData _currentLevelData;
    std::unique_ptr<PrivateSessionData> _currentSession;
    // Levels skipped in a row because their mini-game has no template.
    size_t _skippedInARow = 0;
    bool _levelSkipPending = false;

    engine::Subscriptions _subscriptions;
    engine::Subscription _startedOnce;
    engine::Subscription _finishedOnce;
};

}  // namespace tidepool::core
