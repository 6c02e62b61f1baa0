#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <vector>

#include "bench/game/BotMeter.h"
#include "engine/core/Subscription.h"
#include "engine/core/World.h"
#include "engine/storage/MemorySettingsStore.h"
#include "game/core/LevelIDs.h"
#include "game/core/StartupScene.h"

namespace tidepool::bench {

// The game as the benchmarks run it: the executable's whole start-up scene with every playable mini-game, on
// the virtual clock with the null renderer, a store in memory and the production services over the SDK
// stand-ins with nothing written to disk. It follows the level sessions, so that a benchmark can time only
// the frames in which a mini-game plays.
class BenchGame {
public:
    struct Options {
        // Set on the game configuration before start-up; none: the default order (or the remote one).
        std::optional<std::vector<core::LevelIDs>> levelOrder;
        // A remote-settings answer file read through the file transport; none: no network, so the defaults
        // apply at once.
        std::optional<std::filesystem::path> remoteConfigFile;
        // The winning bot plays when true.
        bool bot = true;
        std::uint32_t seed = 1;
    };

    explicit BenchGame(Options options);
    BenchGame(const BenchGame&) = delete;
    BenchGame& operator=(const BenchGame&) = delete;

    engine::World& World() { return *_world; }
    const core::StartupScene& Scene() const { return _scene; }

    // A level session has started and not completed yet.
    bool SessionRunning() const { return _sessionRunning; }
    // The running session has had its first frame, so the next frame is one of play. A level's build and
    // activation (the frame its session starts in) and its first frame (every new behaviour's Start) are the
    // level's load, benchmarked on their own.
    bool InPlay() const { return _sessionRunning && _world->Time().FrameCount() > _sessionStartFrame; }
    int SessionsStarted() const { return _sessionsStarted; }
    int Wins() const { return _wins; }
    int Losses() const { return _losses; }
    // The bot's own share of the frames so far (nothing without a bot).
    const BotMeter& Bot() const { return *_botMeter; }

    // Frames until done() holds; false if it did not within maxFrames.
    template <class Done>
    bool RunUntil(Done done, int maxFrames) {
        for (int i = 0; i < maxFrames && !done(); ++i) _world->Frame();
        return done();
    }

private:
    // Declared first: the store and the meter must outlive the world that uses them.
    engine::MemorySettingsStore _store;
    std::shared_ptr<BotMeter> _botMeter = std::make_shared<BotMeter>();
    std::unique_ptr<engine::World> _world;
    core::StartupScene _scene;
    bool _sessionRunning = false;
    long _sessionStartFrame = 0;
    int _sessionsStarted = 0;
    int _wins = 0;
    int _losses = 0;
    engine::Subscriptions _subscriptions;
};

}  // namespace tidepool::bench
