#pragma once

#include <memory>

#include "bots/MiniGameBot.h"
#include "engine/core/Ref.h"
#include "engine/math/Types.h"

namespace tidepool::core {
class MiniGameManager;
}
namespace tidepool::minigames::chicken_fight {
class ChickenFightMiniGameManager;
}

namespace tidepool::bots {

// Plays Chicken Fight by tapping the shown circle (or the finish-him bar) through the full-screen input. To
// win it taps only while a circle or the bar waits for a tap, when the timing value is well inside the good
// window (the finishing bar's green zone): a tap asked for now reaches the game in the next frame, before the
// animators move again, so the value it is judged by is the one read now. In random mode it taps now and
// then, blind, and so misses windows and loses fights.
class ChickenFightBot final : public MiniGameBot {
public:
    static constexpr float kRandomTapsPerSecond = 2.f;
    // Inner margins of the windows the winning bot aims for.
    static constexpr float kCircleAimMin = 0.4f;
    static constexpr float kCircleAimMax = 0.72f;
    static constexpr float kBarAimMin = 0.45f;
    static constexpr float kBarAimMax = 0.66f;

    explicit ChickenFightBot(minigames::chicken_fight::ChickenFightMiniGameManager& game);
    // The registry's factory: null for any other mini-game.
    static std::unique_ptr<MiniGameBot> Make(core::MiniGameManager& miniGame);

    void Tick(BotContext& context) override;

    // Whether the winning bot would tap now.
    bool WantsToTap() const;

private:
    // On the circle as the camera shows it, or on the bar in the finish-him phase.
    engine::Vector2 TapPoint(const BotContext& context) const;

    engine::Ref<minigames::chicken_fight::ChickenFightMiniGameManager> _game;
};

}  // namespace tidepool::bots
