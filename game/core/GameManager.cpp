/*
 * Brings the game up in two stages and then steers the level flow. Awake registers the instance
 * and asks for the remote configuration; the end of that fetch, or Start when nothing can fetch,
 * leads to InitializeManagers. From then on the level events open and close overlays and popups,
 * and the popup's click loads the next level. A manager that is absent is skipped rather than
 * treated as an error.
 */
#include "game/core/GameManager.h"

#include <any>

#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "game/core/AssetsManager.h"
#include "game/core/GameDataManager.h"
#include "game/core/LevelManager.h"
#include "game/core/MiniGameSystemManager.h"
#include "game/core/RateUsManager.h"
#include "game/core/TutorialManager.h"
#include "game/meta/RewardedKeysManager.h"
#include "game/ui/UIManager.h"
#include "game/ui/popups/LevelEndPopupUI.h"
#include "remote_config/RCManager.h"
#include "remote_config/UserAttributes.h"
#include "services/Conveyo.h"

namespace tidepool::core {

void GameManager::SetManagers(const Managers& managers) {
    _assets = managers.assets;
    _gameData = managers.gameData;
    _level = managers.level;
    _ui = managers.ui;
    _miniGameSystem = managers.miniGameSystem;
    _rewardedKeys = managers.rewardedKeys;
    _rateUs = managers.rateUs;
    _tutorial = managers.tutorial;
}

// Callers of this and the accessors below must check the result: it is null both when there is no
// root and when the root's reference is empty.
ui::UIManager* GameManager::UI() {
    return _instance ? _instance->_ui.get() : nullptr;
}
LevelManager* GameManager::Levels() {
    return _instance ? _instance->_level.get() : nullptr;
}
GameDataManager* GameManager::GameData() {
    return _instance ? _instance->_gameData.get() : nullptr;
}
AssetsManager* GameManager::Assets() {
    return _instance ? _instance->_assets.get() : nullptr;
}
MiniGameSystemManager* GameManager::MiniGameSystem() {
    return _instance ? _instance->_miniGameSystem.get() : nullptr;
}
TutorialManager* GameManager::Tutorial() {
    return _instance ? _instance->_tutorial.get() : nullptr;
}

void GameManager::Awake() {
    _instance = this;
    world().Time().SetTargetFrameRate(kTargetFrameRate);
    if (AssetsManager* assets = _assets.get())
        if (sdk::Haptics* haptics = assets->Haptics()) haptics->Initialize();
    // Subscribed before the facade is asked, so that an end of fetching announced during that call
    // is not missed.
    _fetchingCompleted =
        remote_config::RCManager::FetchingCompleted.Subscribe([this](bool ok) { OnFetchingCompleted(ok); });
    services::Conveyo* facade = services::Conveyo::Instance();
    if (facade && world().FindObjectOfType<remote_config::RCManager>(true)) {
        facade->InitializeRemoteConfig(remote_config::UserAttributes{});
        // The flag stays false on this path, so Start does nothing and the managers wait for the
        // event.
        return;
    }
    // Nobody would ever announce the end of fetching: rather than wait for ever, start on the defaults as
    // soon as every object of the scene is awake.
    engine::Log::Error(
        "GameManager: no services facade or remote-config manager; the game starts on its defaults");
    _startWithoutRemoteConfig = true;
}

void GameManager::Start() {
    if (_startWithoutRemoteConfig) InitializeManagers();
}

void GameManager::OnDestroy() {
    if (_instance == this) _instance = nullptr;
}

// The result is not read: a failed fetch starts the game too, on whatever settings are then in
// place.
void GameManager::OnFetchingCompleted(bool) {
    InitializeManagers();
}

void GameManager::InitializeManagers() {
    // A second pass would subscribe the handlers again, and one click would then load two levels.
    // The flag is set before the work begins, so a nested call returns here as well.
    if (_managersInitialized) return;
    _managersInitialized = true;
    _fetchingCompleted.Reset();
    // Before any manager: the scene root hears both level events first.
    _gamePlay += ui::LevelEndPopupUI::NextLevelClicked.Subscribe([this] { OnNextLevelClicked(); });
    _gamePlay +=
        LevelManager::LevelSessionCompleted.Subscribe([this](bool ok) { OnLevelSessionCompleted(ok); });
    _gamePlay += LevelManager::LevelSessionStarted.Subscribe([this] { OnLevelSessionStarted(); });
    if (AssetsManager* assets = _assets.get()) assets->Publish();

    // The data manager loads the saved record, so the managers after it can read the real level
    // and balance. The level manager comes after the data, interface, mini-game, key and tutorial
    // managers, so a level event raised during its own Initialize finds those ready.
    if (GameDataManager* m = _gameData.get()) m->Initialize();
    if (ui::UIManager* m = _ui.get()) m->Initialize();
    if (MiniGameSystemManager* m = _miniGameSystem.get()) m->Initialize();
    if (meta::RewardedKeysManager* m = _rewardedKeys.get()) m->Initialize();
    if (TutorialManager* m = _tutorial.get()) m->Initialize();
    if (LevelManager* m = _level.get()) m->Initialize();
    if (RateUsManager* m = _rateUs.get()) m->Initialize();
}

void GameManager::OnLevelSessionStarted() {
    if (!LevelManager::Session().IsMoneyBubbledLevel()) return;
    if (ui::UIManager* m = _ui.get()) m->OpenOverlay(ui::OverlayTypes::Floating3DRewardedMoneyOverlayUI);
}

// The root hears the completion before the data manager banks it, so while the popup is being
// opened here Score() still lacks the level's money.
void GameManager::OnLevelSessionCompleted(bool isSuccessful) {
    ui::UIManager* m = _ui.get();
    if (!m) return;
    // Closed on every completion, including levels for which OnLevelSessionStarted opened no
    // bubble.
    m->CloseOverlay(ui::OverlayTypes::Floating3DRewardedMoneyOverlayUI);
    // The popup receives the result as a std::any holding a bool, and must cast it back to exactly
    // that type.
    m->ChangeToPopup(ui::PopupTypes::LevelEndPopup, std::any(isSuccessful));
}

void GameManager::OnNextLevelClicked() {
    if (LevelManager* m = _level.get()) m->LoadNextLevel();
}

}  // namespace tidepool::core
