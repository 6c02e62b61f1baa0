#pragma once

#include <atomic>
#include <iosfwd>
#include <vector>

#include "app/tidepool/AppOptions.h"
#include "game/core/StartupScene.h"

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

private:
    AppOptions _options;
    std::ostream& _out;
    std::ostream& _err;
};

}  // namespace tidepool::app
