#pragma once

#include <memory>

#include "bots/MiniGameBot.h"
#include "engine/core/Ref.h"

namespace tidepool::core {
class MiniGameManager;
}
namespace tidepool::minigames::hit_the_balloon {
class HitTheWaterBalloonMiniGameManager;
}

namespace tidepool::bots {

// Plays Hit the Balloon by tapping the middle of the screen, where the full-screen tap receiver sits in
// front of the camera. The first tap starts the indicator; to win, every later tap goes out as soon as the
// indicator is in the green (its release, the judged click, follows a frame after the press, still well
// inside the window). In random mode it taps each indicator once, at a moment drawn evenly from its whole
// run and a little beyond its waiting time, so it taps too early, hits, or lets the time run out.
class HitTheBalloonBot final : public MiniGameBot {
public:
    // How far past the waiting time a random tap may be drawn, as a part of that time.
    static constexpr float kRandomOvershoot = 0.5f;

    explicit HitTheBalloonBot(minigames::hit_the_balloon::HitTheWaterBalloonMiniGameManager& game);
    // The registry's factory: null for any other mini-game.
    static std::unique_ptr<MiniGameBot> Make(core::MiniGameManager& miniGame);

    void Tick(BotContext& context) override;

private:
    void Tap(BotContext& context);
    void TapAtRandom(BotContext& context);

    engine::Ref<minigames::hit_the_balloon::HitTheWaterBalloonMiniGameManager> _game;
    // Random mode: the balloon whose indicator has its tap drawn, when, and whether it went out.
    int _aimedBalloon = -1;
    double _aimTime = 0;
    bool _aimTapped = false;
};

}  // namespace tidepool::bots
