/*
 * Turns the state of the balloon game into taps at the screen centre. Tick runs once per bot frame
 * and goes through fixed stages: leave a press in progress alone, start the game, stop once it has
 * finished, then tap by mode. Winning play reads the bar's indicator afresh on each tick, while
 * random play keeps a drawn moment in the _aim fields across ticks until that balloon's tap has
 * gone out.
 */
#include "bots/hit_the_balloon/HitTheBalloonBot.h"

#include "engine/animation/Animator.h"
#include "engine/core/World.h"
#include "engine/math/Random.h"
#include "game/minigames/hit_the_balloon/HitTheWaterBalloonBar.h"
#include "game/minigames/hit_the_balloon/HitTheWaterBalloonMiniGameManager.h"

namespace tidepool::bots {

using minigames::hit_the_balloon::HitTheWaterBalloonBar;
using minigames::hit_the_balloon::HitTheWaterBalloonMiniGameManager;

HitTheBalloonBot::HitTheBalloonBot(HitTheWaterBalloonMiniGameManager& game) : _game(game) {}

std::unique_ptr<MiniGameBot> HitTheBalloonBot::Make(core::MiniGameManager& miniGame) {
    auto* game = dynamic_cast<HitTheWaterBalloonMiniGameManager*>(&miniGame);
    return game ? std::make_unique<HitTheBalloonBot>(*game) : nullptr;
}

void HitTheBalloonBot::Tap(BotContext& context) {
    const engine::ScreenInfo& screen = context.world.Screen();
    context.pointer.Tap({static_cast<float>(screen.width) * 0.5f, static_cast<float>(screen.height) * 0.5f});
}

void HitTheBalloonBot::Tick(BotContext& context) {
    const HitTheWaterBalloonMiniGameManager* game = _game.get();
    if (!game || context.pointer.IsPressing()) return;
    if (!game->GameStarted()) {
        // Until a press has reached the game (it then awaits the release): one that landed on something
        // covering the screen is tried again.
        const HitTheWaterBalloonBar* bar = game->Bar();
        if (!game->WaitingForInput() && bar && bar->IsShown()) Tap(context);
        return;
    }
    if (game->GameFinished()) return;
    if (context.mode == BotMode::Random) {
        TapAtRandom(context);
        return;
    }
    const HitTheWaterBalloonBar* bar = game->Bar();
    if (game->WaitingForInput() && bar && bar->IsIndicatorInGreen()) Tap(context);
}

void HitTheBalloonBot::TapAtRandom(BotContext& context) {
    const HitTheWaterBalloonMiniGameManager& game = *_game.get();
    const HitTheWaterBalloonBar* bar = game.Bar();
    if (!game.WaitingForInput() || !bar) return;
    const double now = context.world.Time().TimeExact();
    // The counter serves as the key of the draw: while it stays the same the drawn moment stands,
    // and a new value brings one new draw.
    if (_aimedBalloon != game.Counter()) {
        const engine::Animator* animator = bar->GetAnimator();
        const float run = animator ? animator->GetCurrentAnimatorStateInfo(0).length : 0.f;
        _aimedBalloon = game.Counter();
        // With a 2 s animation, a 1 s wait and an overshoot of 0.5, the delay is drawn from 0 to 2
        // + 1 * 1.5 = 3.5 s.
        _aimTime = now + static_cast<double>(
                             context.random.Range(0.f, run + bar->WaitTime() * (1.f + kRandomOvershoot)));
        _aimTapped = false;
    }
    if (!_aimTapped && now >= _aimTime) {
        Tap(context);
        _aimTapped = true;
    }
}

}  // namespace tidepool::bots
