#pragma once

#include <atomic>
#include <functional>
#include <iosfwd>
#include <vector>

#include "app/tidepool/AppOptions.h"
#include "game/core/StartupScene.h"

namespace tidepool::engine {
class World;
}

namespace tidepool::app {

// The game as the executable runs it: storage, the start-up scene with every playable mini-game, the bots
// when asked, the level transcript and progress lines, and the frame loop in a window or headless.
class TidepoolGame {
public:
    TidepoolGame(AppOptions options, std::ostream& out, std::ostream& err);

    // Plays until the goal of the options is met, the window closes or stop becomes true; the exit status.
    int Run(const std::atomic<bool>& stop);

    // The mini-games the game can play: each one's template.
    static std::vector<core::MiniGameTemplateRegistration> PlayableMiniGames();

    // Called with the world once the run's last frame is done, before the world goes: for tests that replay
    // a run and look at where it left things.
    void SetLastFrameObserver(std::function<void(engine::World&)> observer) {
        _lastFrameObserver = std::move(observer);
    }

private:
    AppOptions _options;
    std::function<void(engine::World&)> _lastFrameObserver;
    std::ostream& _out;
    std::ostream& _err;
};

}  // namespace tidepool::app
