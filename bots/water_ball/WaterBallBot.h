#pragma once

#include <memory>

#include "bots/MiniGameBot.h"
#include "engine/core/Ref.h"

namespace tidepool::core {
class MiniGameManager;
}
namespace tidepool::minigames::water_ball {
class WaterBallMiniGameManager;
}

namespace tidepool::bots {

// Plays Water Ball by tapping the invisible tap receiver in front of the camera, where no floating bubble
// covers it (a tap on a bubble would pop the bubble and throw nothing). To win it taps while the bar's indicator is well inside the green zone (kWinMargin from either
// edge, since the press is judged a frame after it goes out); in random mode it taps each bar once, at a
// moment drawn evenly from one whole back-and-forth of the indicator, so it hits, throws left and throws
// right.
class WaterBallBot final : public MiniGameBot {
public:
    // Bar units between a winning tap and the zone's edges: far more than the indicator moves in a frame.
    static constexpr float kWinMargin = 2.f;
    // Random mode: how long a tap may go unanswered before the bot taps again.
    static constexpr double kRetrySeconds = 0.5;

    explicit WaterBallBot(minigames::water_ball::WaterBallMiniGameManager& game);
    // The registry's factory: null for any other mini-game.
    static std::unique_ptr<MiniGameBot> Make(core::MiniGameManager& miniGame);

    void Tick(BotContext& context) override;

private:
    void Tap(BotContext& context);
    void TapAtRandom(BotContext& context);

    engine::Ref<minigames::water_ball::WaterBallMiniGameManager> _game;
    // Random mode: the throw whose tap is drawn, and when it goes out.
    int _aimedThrow = -1;
    double _aimTime = 0;
};

}  // namespace tidepool::bots
