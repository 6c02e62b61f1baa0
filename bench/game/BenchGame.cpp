/*
 * Assembles a playable game world from the options: level order first, then the remote settings
 * transport, the session listeners, the start-up scene and finally the optional bot. The listeners
 * keep the session flag and counters current as frames run, and the header's accessors read them.
 */
#include "bench/game/BenchGame.h"

#include "app/tidepool/TidepoolGame.h"
#include "bots/Autoplayer.h"
#include "engine/core/MainThreadDispatcher.h"
#include "game/core/GameConfig.h"
#include "game/core/LevelManager.h"
#include "sdk/remote_config/JsonFileTransport.h"

namespace tidepool::bench {

BenchGame::BenchGame(Options options)
    : _world(std::make_unique<engine::World>(std::make_unique<engine::VirtualClock>(), options.seed)) {
    if (options.levelOrder) core::GameConfig::SetLevelOrder(*options.levelOrder);
    engine::MainThreadDispatcher& dispatcher = _world->System<engine::MainThreadDispatcher>();
    core::StartupSceneOptions startup;
    if (options.remoteConfigFile) {
        startup.remoteConfigTransport =
            std::make_unique<sdk::JsonFileTransport>(dispatcher, *options.remoteConfigFile);
    } else {
        // Offline runs use the same transport type with every fetch failing, so the empty path
        // needs no file behind it.
        sdk::JsonFileTransport::Simulation offline;
        offline.failEveryFetch = true;
        startup.remoteConfigTransport =
            std::make_unique<sdk::JsonFileTransport>(dispatcher, std::filesystem::path{}, offline);
    }
    startup.services.developmentServices = false;
    startup.miniGames = app::TidepoolGame::PlayableMiniGames();

    // Subscribed before the scene is built, so the first level's start is heard whenever it comes.
    _subscriptions += core::LevelManager::LevelSessionStarted.Subscribe([this] {
        _sessionRunning = true;
        // InPlay() wants a strictly later frame: a session started at count 100 is in play from
        // 101.
        _sessionStartFrame = _world->Time().FrameCount();
        ++_sessionsStarted;
    });
    _subscriptions += core::LevelManager::LevelSessionCompleted.Subscribe([this](bool won) {
        _sessionRunning = false;
        // The conditional yields the counter itself, so exactly one of the two is incremented.
        ++(won ? _wins : _losses);
    });
    // A load (a restart's too) begins a new session: whatever the last one was doing is abandoned.
    _subscriptions += core::LevelManager::LevelDataLoaded.Subscribe([this] { _sessionRunning = false; });

    _scene = core::BuildStartupScene(*_world, _store, std::move(startup));
    if (options.bot) {
        engine::Scene& scene = _world->MainScene();
        // Keep this creation order: the meter opens before the bot updates and closes after it,
        // and anything created in between would be charged to the bot.
        scene.CreateGameObject("BotMeterOpen").AddComponent<BotMeter::Probe>(_botMeter, true);
        scene.CreateGameObject("Autoplayer").AddComponent<bots::Autoplayer>(bots::BotMode::Win, options.seed);
        scene.CreateGameObject("BotMeterClose").AddComponent<BotMeter::Probe>(_botMeter, false);
    }
}

}  // namespace tidepool::bench
