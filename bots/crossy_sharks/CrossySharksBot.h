#pragma once

#include <memory>

#include "bots/MiniGameBot.h"
#include "bots/crossy_sharks/CrossySharksPlanner.h"
#include "engine/core/Ref.h"

namespace tidepool::core {
class MiniGameManager;
}
namespace tidepool::engine {
class RectTransform;
}
namespace tidepool::minigames::crossy_sharks {
class CrossySharkMiniGameManager;
class CrossySharkSwimmer;
}  // namespace tidepool::minigames::crossy_sharks

namespace tidepool::bots {

// Plays Crossy Sharks by tapping its full-screen input catcher. It taps only while the current swimmer
// rests and the camera is back, so every tap is a step. To win it plans each rest: where the sharks will be
// (read off the sharks now, foreseen by the planner) decides when the next step is safe all the way to the
// dock. In random mode it taps now and then, blind.
class CrossySharksBot final : public MiniGameBot {
public:
    static constexpr float kRandomTapsPerSecond = 3.f;

    explicit CrossySharksBot(minigames::crossy_sharks::CrossySharkMiniGameManager& game);
    // The registry's factory: null for any other mini-game.
    static std::unique_ptr<MiniGameBot> Make(core::MiniGameManager& miniGame);

    void Tick(BotContext& context) override;

    // For tests: what the bot sees of the game now.
    CrossySharksPlanner::Situation Look() const;

private:
    bool CanStep() const;
    bool Reaches(BotContext& context) const;
    void Tap(BotContext& context);

    engine::Ref<minigames::crossy_sharks::CrossySharkMiniGameManager> _game;
    engine::Ref<engine::RectTransform> _tapArea;
    CrossySharksPlanner _planner;
    // The swimmer and rest the current decision is for, the frame its tap is due (-1: none decided) and the
    // frame the swimmer's plan was made in (-1: none to follow).
    engine::Ref<minigames::crossy_sharks::CrossySharkSwimmer> _plannedSwimmer;
    float _plannedZ = 0;
    long _tapFrame = -1;
    long _planFrame = -1;
    bool _covered = false;  // the last due tap found the input catcher covered
};

}  // namespace tidepool::bots
