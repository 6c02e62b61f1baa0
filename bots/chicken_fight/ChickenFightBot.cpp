/*
 * Decides each frame whether to tap, and only then works out where. Winning taps depend on the
 * movement state and timing value read from the game's UI, while random ones depend on a chance
 * scaled by the frame time. Both kinds end in the same TapPoint, so Random mode is blind in timing
 * but not in place.
 */
#include "bots/chicken_fight/ChickenFightBot.h"

#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/math/Random.h"
#include "engine/render/Camera.h"
#include "engine/ui/RectTransform.h"
#include "game/minigames/chicken_fight/ChickenFightMiniGameManager.h"
#include "game/minigames/chicken_fight/UIHandler.h"

namespace tidepool::bots {

using minigames::chicken_fight::ChickenFightMiniGameManager;
using minigames::chicken_fight::MovementState;
using minigames::chicken_fight::UIHandler;

ChickenFightBot::ChickenFightBot(ChickenFightMiniGameManager& game) : _game(&game) {}

std::unique_ptr<MiniGameBot> ChickenFightBot::Make(core::MiniGameManager& miniGame) {
    auto* game = dynamic_cast<ChickenFightMiniGameManager*>(&miniGame);
    return game ? std::make_unique<ChickenFightBot>(*game) : nullptr;
}

bool ChickenFightBot::WantsToTap() const {
    const ChickenFightMiniGameManager* game = _game.get();
    const UIHandler* ui = game ? game->UI() : nullptr;
    if (!ui || !ui->WaitingForInput()) return false;
    const float t = ui->TimingValue();
    switch (ui->CurrentMovementState()) {
        case MovementState::NormalAttack:
        case MovementState::Defence:
            // Both bounds are exclusive: 0.4 is still too early, 0.5 is a tap, 0.72 is too late.
            return t > kCircleAimMin && t < kCircleAimMax;
        case MovementState::Fatality:
            // The value alone is not enough here: the bar must also be sweeping.
            return ui->IsBarSweeping() && t > kBarAimMin && t < kBarAimMax;
        default:
            return false;
    }
}

engine::Vector2 ChickenFightBot::TapPoint(const BotContext& context) const {
    const engine::Vector2 centre(context.world.Screen().width / 2.f, context.world.Screen().height / 2.f);
    const ChickenFightMiniGameManager* game = _game.get();
    const UIHandler* ui = game ? game->UI() : nullptr;
    const engine::Animator* timed = ui ? ui->TimedAnimator() : nullptr;
    if (!timed) return centre;
    // A timed animator with a RectTransform already has a place on the screen; one without is a
    // world object and has to be projected through the mini-game's camera. The screen centre is
    // the fallback when neither way works.
    if (const auto* rect = timed->GetComponent<engine::RectTransform>()) return rect->ScreenRect().Center();
    const engine::Camera* camera = game->MiniGameCamera();
    return camera ? engine::Vector2(camera->WorldToScreenPoint(timed->transform().Position())) : centre;
}

void ChickenFightBot::Tick(BotContext& context) {
    if (!_game) return;
    // Scaling by the frame time keeps the average rate independent of the frame rate: 2 taps per
    // second at 0.02 s per frame is a chance of 0.04 per frame.
    const bool tap = context.mode == BotMode::Random
                         ? context.random.Value() < kRandomTapsPerSecond * context.world.Time().DeltaTime()
                         : WantsToTap();
    if (tap) context.pointer.Tap(TapPoint(context));
}

}  // namespace tidepool::bots
