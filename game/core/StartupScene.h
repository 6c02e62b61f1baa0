#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/PrefabRegistry.h"
#include "game/core/LevelData.h"
#include "game/core/MiniGameTypes.h"
#include "remote_config/RCManager.h"
#include "sdk/remote_config/RemoteConfigTransport.h"
#include "services/ConveyoOptions.h"

namespace tidepool::engine {
class Camera;
class Canvas;
class GameObject;
class Light;
class RawImage;
class SettingsStore;
class World;
}  // namespace tidepool::engine

namespace tidepool::sdk {
class LocalHaptics;
}

namespace tidepool::ui {
class UIManager;
}

namespace tidepool::services {
class Conveyo;
class ConveyoUtilityManager;
}  // namespace tidepool::services

namespace tidepool::meta {
class RewardedKeysManager;
}

namespace tidepool::core {

class AssetsManager;
class GameDataManager;
class GameManager;
class LevelManager;
class MiniGameSystemManager;
class RateUsManager;
class TutorialManager;

// A playable mini-game: its type, the name its template is registered under and the template's builder,
// which makes the mini-game's object tree (its root carrying the MiniGameManager) under the given parent.
struct MiniGameTemplateRegistration {
    MiniGameTypes type = MiniGameTypes::CrossySharks;
    std::string prefabName;
    engine::PrefabBuilder builder;
};

// What the start-up scene is built with.
struct StartupSceneOptions {
    // The services facade: production or development services, their data assets and the SDK stand-ins'
    // environment (data folder for the journals and the remote-configuration cache, simulated behaviour),
    // which the haptics share.
    services::ConveyoOptions services;
    // Where the remote settings come from; none: as the environment says (TIDEPOOL_REMOTE_CONFIG, the
    // shipped example answer by default).
    std::unique_ptr<sdk::RemoteConfigTransport> remoteConfigTransport;
    remote_config::RCManager::Settings remoteConfig;
    // The mini-games that can be played; a level of any other type is skipped (see LevelManager).
    std::vector<MiniGameTemplateRegistration> miniGames;
    // The authored levels; none: assets/levels/levels.json.
    std::optional<std::vector<LevelData>> levels;
};

// Everything the start-up scene holds, for the executable, bots and tests to reach.
struct StartupScene {
    services::Conveyo* conveyo = nullptr;
    services::ConveyoUtilityManager* conveyoUtilityManager = nullptr;
    remote_config::RCManager* rcManager = nullptr;
    GameManager* gameManager = nullptr;
    AssetsManager* assetsManager = nullptr;
    sdk::LocalHaptics* haptics = nullptr;
    GameDataManager* gameDataManager = nullptr;
    ui::UIManager* uiManager = nullptr;
    MiniGameSystemManager* miniGameSystemManager = nullptr;
    meta::RewardedKeysManager* rewardedKeysManager = nullptr;
    TutorialManager* tutorialManager = nullptr;
    LevelManager* levelManager = nullptr;
    RateUsManager* rateUsManager = nullptr;
    engine::Canvas* canvas = nullptr;
    engine::Camera* transitionCamera = nullptr;
    engine::Camera* snapshotCamera = nullptr;
    engine::RawImage* backgroundImage = nullptr;
    engine::Light* defaultSun = nullptr;
};

// Builds the start-up scene in the world's main scene, in the order the game comes up: the services facade
// ("Conveyo", with the remote-config manager on a child object) comes to life first, then the ad pacing
// object
// ("ConveyoUtilityManager"), then the scene root
// ("GameManager") with every manager, which starts the remote configuration; the managers initialise, in
// their fixed order, once the configuration has been fetched or the wait for it ran out (at most 2 s of
// real time), and the first level loads then. The store holds the player's progress and must outlive the
// world.
StartupScene BuildStartupScene(engine::World& world, engine::SettingsStore& store,
                               StartupSceneOptions options);

}  // namespace tidepool::core
