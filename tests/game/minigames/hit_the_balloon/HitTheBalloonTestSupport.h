#pragma once

#include <functional>
#include <vector>

#include "engine/animation/Animator.h"
#include "engine/core/World.h"
#include "engine/input/EventSystem.h"
#include "game/core/LevelData.h"
#include "game/core/MiniGameSystemManager.h"
#include "game/minigames/hit_the_balloon/HitTheBalloonTemplate.h"
#include "game/minigames/hit_the_balloon/HitTheWaterBalloonBar.h"
#include "game/minigames/hit_the_balloon/HitTheWaterBalloonMiniGameManager.h"
#include "tests/game/GameTestWorld.h"

namespace tidepool::minigames::hit_the_balloon::testing {

using tidepool::testing::GameTestWorld;

// The game with Hit the Balloon as its only mini-game, its three authored variants as the first three levels
// (Xa, Xb, Xc), the services as the test world sets them up unless changed.
inline GameTestWorld::Options BalloonLevels(std::function<void(services::ConveyoOptions&)> services = {}) {
    using core::LevelIDs;
    using core::MiniGameTypes;
    GameTestWorld::Options options;
    options.miniGames = {HitTheBalloonTemplate()};
    options.levels =
        std::vector<core::LevelData>{{"Hit the Balloon 1", LevelIDs::Xa, MiniGameTypes::HitTheBalloon, 0},
                                     {"Hit the Balloon 2", LevelIDs::Xb, MiniGameTypes::HitTheBalloon, 1},
                                     {"Hit the Balloon 3", LevelIDs::Xc, MiniGameTypes::HitTheBalloon, 2}};
    options.levelOrder = std::vector<LevelIDs>{LevelIDs::Xa, LevelIDs::Xb, LevelIDs::Xc};
    options.services = std::move(services);
    return options;
}

inline HitTheWaterBalloonMiniGameManager* RunningBalloonGame() {
    return dynamic_cast<HitTheWaterBalloonMiniGameManager*>(
        core::MiniGameSystemManager::CurrentMiniGameManager());
}

// A finger in the middle of the screen, where the tap receiver is. Each call sends its event and runs the
// frame that dispatches it.
class Finger {
public:
    explicit Finger(GameTestWorld& game) : _game(game) {}

    void Press() { Send(true); }
    void Release() { Send(false); }
    // Press and release dispatched in the same frame.
    void Tap() {
        Events().PointerDown(0, Centre());
        Events().PointerUp(0, Centre());
        _game.World().Frame();
    }

private:
    engine::EventSystem& Events() { return _game.World().System<engine::EventSystem>(); }
    engine::Vector2 Centre() {
        const engine::ScreenInfo& screen = _game.World().Screen();
        return {static_cast<float>(screen.width) * 0.5f, static_cast<float>(screen.height) * 0.5f};
    }
    void Send(bool down) {
        if (down)
            Events().PointerDown(0, Centre());
        else
            Events().PointerUp(0, Centre());
        _game.World().Frame();
    }

    GameTestWorld& _game;
};

// The normalised time of the bar's current state.
inline float BarTime(const HitTheWaterBalloonMiniGameManager& game) {
    return game.Bar()->GetAnimator()->GetCurrentAnimatorStateInfo(0).normalizedTime;
}
inline bool BarIn(const HitTheWaterBalloonMiniGameManager& game, const char* state) {
    return game.Bar()->GetAnimator()->GetCurrentAnimatorStateInfo(0).IsName(state);
}

// Frames until the running game awaits its tap and the indicator is in the green.
inline bool RunUntilGreen(GameTestWorld& game, double maxSeconds = 5.0) {
    return game.RunUntil(
        [] {
            const HitTheWaterBalloonMiniGameManager* balloon = RunningBalloonGame();
            return balloon && balloon->WaitingForInput() && balloon->Bar()->IsIndicatorInGreen();
        },
        maxSeconds);
}

}  // namespace tidepool::minigames::hit_the_balloon::testing
