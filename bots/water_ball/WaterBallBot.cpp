/*
 * Drives one Water Ball game with pointer taps, one decision per tick. Make binds a bot to the
 * game if it is of the right type; Tick then does nothing unless a bar is waiting for input and no
 * press is under way. Normal play compares the indicator with the zone on each tick, while random
 * play waits for a moment drawn once per throw. Both end in Tap.
 */
#include "bots/water_ball/WaterBallBot.h"

#include <optional>

#include "engine/core/World.h"
#include "engine/math/Random.h"
#include "game/minigames/water_ball/WaterBallMatchBar.h"
#include "game/minigames/water_ball/WaterBallMiniGameManager.h"

namespace tidepool::bots {

using minigames::water_ball::WaterBallMatchBar;
using minigames::water_ball::WaterBallMiniGameManager;

WaterBallBot::WaterBallBot(WaterBallMiniGameManager& game) : _game(game) {}

std::unique_ptr<MiniGameBot> WaterBallBot::Make(core::MiniGameManager& miniGame) {
    auto* game = dynamic_cast<WaterBallMiniGameManager*>(&miniGame);
    return game ? std::make_unique<WaterBallBot>(*game) : nullptr;
}

void WaterBallBot::Tap(BotContext& context) {
    // With no free point this tick nothing is sent, and the caller is not told.
    if (const std::optional<engine::Vector2> point = _game->FreeTapPoint()) context.pointer.Tap(*point);
}

void WaterBallBot::Tick(BotContext& context) {
    const WaterBallMiniGameManager* game = _game.get();
    const WaterBallMatchBar* bar = game ? game->Bar() : nullptr;
    if (!bar || !bar->WaitingForInput() || context.pointer.IsPressing()) return;
    if (context.mode == BotMode::Random) {
        TapAtRandom(context);
        return;
    }
    const float x = bar->IndicatorX();
    // With a zone from 10 to 20 and a margin of 2, taps go out from 12 to 18. A zone narrower than
    // 4 gets none.
    if (x >= bar->ZoneLeft() + kWinMargin && x <= bar->ZoneRight() - kWinMargin) Tap(context);
}

void WaterBallBot::TapAtRandom(BotContext& context) {
    const WaterBallMiniGameManager& game = *_game.get();
    const double now = context.world.Time().TimeExact();
    // A changed count means a new throw and a new draw; the initial -1 makes a count of 0 draw
    // too.
    if (_aimedThrow != game.CurrentMatchCount()) {
        // One back-and-forth: two passes outside the zone's pace and two inside it, at most.
        const float cycle = 2.f * (WaterBallMatchBar::kPassTime + WaterBallMatchBar::kZonePassTime +
                                   static_cast<float>(game.CurrentMatchCount()) *
                                       WaterBallMatchBar::kExtraTimePerMiss);
        _aimedThrow = game.CurrentMatchCount();
        _aimTime = now + static_cast<double>(context.random.Range(0.f, cycle));
    }
    if (now < _aimTime) return;
    Tap(context);
    // Still awaited by then, the tap reached nothing (something covered the screen): another one.
    _aimTime = now + kRetrySeconds;
}

}  // namespace tidepool::bots
