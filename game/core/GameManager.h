#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Subscription.h"

namespace tidepool::ui {
class UIManager;
}
namespace tidepool::meta {
class RewardedKeysManager;
}

namespace tidepool::core {

class AssetsManager;
class GameDataManager;
class LevelManager;
class MiniGameSystemManager;
class RateUsManager;
class TutorialManager;

// The scene root. When its object comes to life it sets the frame-rate target, initialises the haptics and
// asks the services facade to start the remote configuration; nothing else starts until the configuration
// has been fetched (or the wait for it ran out). A scene without the facade or the remote-config manager
// starts on the defaults at the root's Start instead of waiting for ever. Then it brings the managers up in a
// fixed order, which is also the order in which they hear the level events, and drives the level flow: the
// money bubble at a level's start, the level-end popup at its completion, the next level when the popup moves
// on.
//
// The managers are reached through the static accessors below (the names map the game's
// GameManager.UIManager, .LevelManager and so on; C++ keeps a type's name for the type).
class GameManager final : public engine::Behaviour {
public:
    static constexpr int kTargetFrameRate = 60;

    struct Managers {
        AssetsManager* assets = nullptr;
        GameDataManager* gameData = nullptr;
        LevelManager* level = nullptr;
        ui::UIManager* ui = nullptr;
        MiniGameSystemManager* miniGameSystem = nullptr;
        meta::RewardedKeysManager* rewardedKeys = nullptr;
        RateUsManager* rateUs = nullptr;
        TutorialManager* tutorial = nullptr;
    };

    // The scene builder hands over every manager before the object comes to life.
    void SetManagers(const Managers& managers);

    static GameManager* Instance() { return _instance; }
    static ui::UIManager* UI();
    static LevelManager* Levels();
    static GameDataManager* GameData();
    static AssetsManager* Assets();
    static MiniGameSystemManager* MiniGameSystem();
    static TutorialManager* Tutorial();

    // The ordered start-up; runs once, on the first end of remote fetching.
    void InitializeManagers();
    bool ManagersInitialized() const { return _managersInitialized; }

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void OnFetchingCompleted(bool);
    void OnLevelSessionStarted();
    void OnLevelSessionCompleted(bool isSuccessful);
    void OnNextLevelClicked();

    inline static GameManager* _instance = nullptr;

    engine::Ref<AssetsManager> _assets;
    engine::Ref<GameDataManager> _gameData;
    engine::Ref<LevelManager> _level;
    engine::Ref<ui::UIManager> _ui;
    engine::Ref<MiniGameSystemManager> _miniGameSystem;
    engine::Ref<meta::RewardedKeysManager> _rewardedKeys;
    engine::Ref<RateUsManager> _rateUs;
    engine::Ref<TutorialManager> _tutorial;
    bool _managersInitialized = false;
    bool _startWithoutRemoteConfig = false;

    engine::Subscription _fetchingCompleted;
    engine::Subscriptions _gamePlay;
};

}  // namespace tidepool::core
