/*
 * Builds the start-up scene on a virtual clock and drives it with pointer input, frame by frame.
 * Both constructors choose the settings store and then call Start, which makes the world, fills in
 * the start-up options and builds the scene from them, in that order, since the later parts take
 * the world and the store by reference. Waiting means testing a condition between frames. The
 * input methods put events into the world's event system and run the frames that dispatch them, so
 * a test can check the outcome as soon as they return.
 */
#include "tests/game/GameTestWorld.h"

#include "engine/core/MainThreadDispatcher.h"
#include "engine/input/EventSystem.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "game/core/GameConfig.h"
#include "game/core/GameManager.h"
#include "game/core/LevelManager.h"
#include "sdk/remote_config/JsonFileTransport.h"
#include "services/UtcClock.h"

namespace tidepool::testing {

// _store must be set before Start, which dereferences it to build the scene.
GameTestWorld::GameTestWorld(Options options) : _ownStore(std::make_unique<engine::MemorySettingsStore>()) {
    _store = _ownStore.get();
    Start(std::move(options));
}

// Keeps only the address, so the caller's store has to outlive this object; _ownStore stays null.
GameTestWorld::GameTestWorld(engine::SettingsStore& store, Options options) : _store(&store) {
    Start(std::move(options));
}

void GameTestWorld::Start(Options options) {
    _world = std::make_unique<engine::World>(std::make_unique<engine::VirtualClock>(), options.seed);
    if (options.levelOrder) core::GameConfig::SetLevelOrder(*options.levelOrder);
    core::StartupSceneOptions startup;
    // No network: every fetch fails at once, the repeats run out within a few frames and the defaults apply.
    if (options.remoteConfig) {
        startup.remoteConfigTransport = options.remoteConfig(*_world);
    } else {
        sdk::JsonFileTransport::Simulation offline;
        offline.failEveryFetch = true;
        startup.remoteConfigTransport = std::make_unique<sdk::JsonFileTransport>(
            _world->System<engine::MainThreadDispatcher>(), std::filesystem::path{}, offline);
    }
    startup.services.developmentServices = false;
    startup.services.sdk.ads.initialisationSeconds = 0.5;
    // Equal bounds leave the latency no spread: 0.5 s each time, whatever the seed.
    startup.services.sdk.ads.minLatencySeconds = startup.services.sdk.ads.maxLatencySeconds = 0.5;
    startup.services.sdk.ads.fillRate = 1.0;
    startup.services.sdk.ads.errorRate = 0.0;
    startup.services.sdk.ads.rewardProbability = 1.0;
    startup.services.sdk.consent.gdprApplicable = false;
    startup.services.utcClock = std::make_shared<services::WorldUtcClock>(
        _world->Time(), std::chrono::sys_days{std::chrono::year{2025} / 1 / 31} + std::chrono::hours{10});
    // Runs after the defaults above, so a test overrides just the fields it sets and keeps the
    // others.
    if (options.services) options.services(startup.services);
    startup.miniGames = std::move(options.miniGames);
    startup.levels = std::move(options.levels);
    _scene = core::BuildStartupScene(*_world, *_store, std::move(startup));
    // The result is dropped here. A test that needs it turns completeStartUp off and calls
    // CompleteStartUp itself.
    if (options.completeStartUp) CompleteStartUp();
}

bool GameTestWorld::CompleteStartUp(double maxSeconds) {
    return RunUntil([this] { return _scene.gameManager->ManagersInitialized(); }, maxSeconds);
}

bool GameTestWorld::RunUntil(const std::function<bool()>& done, double maxSeconds) {
    // Counts 60 frames to the second, plus one for a fraction lost in the cast: 3.0 s gives at
    // most 181 frames, and 0 s still gives one.
    const int frames = static_cast<int>(maxSeconds * 60.0) + 1;
    for (int i = 0; i < frames; ++i) {
        // Tested before each frame, so a condition that already holds runs no frame at all.
        if (done()) return true;
        _world->Frame();
    }
    // The loop ends on a frame whose effect has not been tested yet.
    return done();
}

void GameTestWorld::Tap(engine::Vector2 screenPoint, int pointerId) {
    engine::EventSystem& events = _world->System<engine::EventSystem>();
    events.PointerDown(pointerId, screenPoint);
    events.PointerUp(pointerId, screenPoint);
    _world->Frame();
}

void GameTestWorld::TapWorld(engine::Vector3 worldPoint, const engine::Camera& camera, int pointerId) {
    Tap(engine::Vector2(camera.WorldToScreenPoint(worldPoint)), pointerId);
}

void GameTestWorld::Tap(const engine::Button& button) {
    const engine::RectTransform* rect = button.GetComponent<engine::RectTransform>();
    // Without a rect there is no tap, and no frame runs either.
    if (rect) Tap(rect->ScreenRect().Center());
}

void GameTestWorld::Drag(engine::Vector2 from, engine::Vector2 to, int steps, int pointerId) {
    engine::EventSystem& events = _world->System<engine::EventSystem>();
    events.PointerDown(pointerId, from);
    // The press gets a frame of its own before the first move. With 8 steps a drag takes 10
    // frames; with 0 steps the loop is skipped and only the press and release remain.
    _world->Frame();
    for (int i = 1; i <= steps; ++i) {
        events.PointerMove(pointerId,
                           from + (to - from) * (static_cast<float>(i) / static_cast<float>(steps)));
        _world->Frame();
    }
    events.PointerUp(pointerId, to);
    _world->Frame();
}

void GameTestWorld::DragWorld(engine::Vector3 from, engine::Vector3 to, const engine::Camera& camera,
                              int steps, int pointerId) {
    // Both ends are projected before any frame runs, so the path is a straight line on the screen
    // and does not follow a camera that moves meanwhile.
    Drag(engine::Vector2(camera.WorldToScreenPoint(from)), engine::Vector2(camera.WorldToScreenPoint(to)),
         steps, pointerId);
}

}  // namespace tidepool::testing
