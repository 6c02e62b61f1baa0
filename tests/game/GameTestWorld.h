#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "engine/math/Types.h"
#include "engine/storage/MemorySettingsStore.h"
#include "game/core/LevelData.h"
#include "game/core/LevelIDs.h"
#include "game/core/StartupScene.h"
#include "services/ConveyoOptions.h"

namespace tidepool::engine {
class Button;
class Camera;
}  // namespace tidepool::engine

namespace tidepool::testing {

// The whole start-up scene on the virtual clock with a memory store (or one the test keeps across two
// starts) and fixed seeds, remote configuration failing at once so the defaults apply, and every log line
// captured. Input goes through the engine's event system as a finger would: taps and drags at screen
// points, at world points seen through a camera, or on a button.
class GameTestWorld {
public:
    struct Options {
        uint32_t seed = 20240601;
        std::vector<core::MiniGameTemplateRegistration> miniGames;
        std::optional<std::vector<core::LevelData>> levels;
        // Set on the game configuration before start-up (the remote configuration leaves it alone).
        std::optional<std::vector<core::LevelIDs>> levelOrder;
        // Changes to the services set-up: by default the production services over the SDK stand-ins, with
        // ads that always fill and reward after 0.5 s, no consent dialog, nothing written to disk and the
        // calendar fixed at 2025-01-31 10:00 UTC. As in the game, an interstitial offered at a level load
        // shows once its gap has passed (15 s) and covers the screen until it closes itself.
        std::function<void(services::ConveyoOptions&)> services;
        // Where the remote settings come from; none: no network (every fetch fails at once).
        std::function<std::unique_ptr<sdk::RemoteConfigTransport>(engine::World&)> remoteConfig;
        // Runs frames until the managers are up and the first level has loaded.
        bool completeStartUp = true;
    };

    explicit GameTestWorld(Options options);
    GameTestWorld() : GameTestWorld(Options{}) {}
    // On a store the test owns, for a second start of the same player.
    GameTestWorld(engine::SettingsStore& store, Options options);

    engine::World& World() { return *_world; }
    engine::SettingsStore& Store() { return *_store; }
    const core::StartupScene& Scene() const { return _scene; }
    engine::LogCapture& Log() { return _log; }

    void RunFrames(int count) { _world->RunFrames(count); }
    void RunFor(double seconds) { _world->RunFor(seconds); }
    // Frames until the managers are up (and the first level has loaded); false if not within maxSeconds.
    bool CompleteStartUp(double maxSeconds = 3.0);
    // Frames until done() holds; false if it did not within maxSeconds.
    bool RunUntil(const std::function<bool()>& done, double maxSeconds = 10.0);

    // A press and release at a screen point, dispatched in the next frame (which this runs).
    void Tap(engine::Vector2 screenPoint, int pointerId = 0);
    void TapWorld(engine::Vector3 worldPoint, const engine::Camera& camera, int pointerId = 0);
    // At the centre of the button's rect on screen.
    void Tap(const engine::Button& button);
    // Down at from, moves in steps (one a frame) to to, up there.
    void Drag(engine::Vector2 from, engine::Vector2 to, int steps = 8, int pointerId = 0);
    void DragWorld(engine::Vector3 from, engine::Vector3 to, const engine::Camera& camera, int steps = 8,
                   int pointerId = 0);

    // Error lines logged so far.
    int ErrorCount() const {
        return _log.Count(engine::LogLevel::Error) + _log.Count(engine::LogLevel::Exception);
    }

private:
    void Start(Options options);

    engine::LogCapture _log;
    std::unique_ptr<engine::MemorySettingsStore> _ownStore;
    engine::SettingsStore* _store = nullptr;
    std::unique_ptr<engine::World> _world;
    core::StartupScene _scene;
};

}  // namespace tidepool::testing
