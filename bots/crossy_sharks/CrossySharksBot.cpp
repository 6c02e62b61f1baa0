#include "bots/crossy_sharks/CrossySharksBot.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/math/Random.h"
#include "engine/ui/RectTransform.h"
#include "game/minigames/crossy_sharks/CrossySharkButton.h"
#include "game/minigames/crossy_sharks/CrossySharkConstants.h"
#include "game/minigames/crossy_sharks/CrossySharkMiniGameManager.h"
#include "game/minigames/crossy_sharks/CrossySharkShark.h"
#include "game/minigames/crossy_sharks/CrossySharkSwimmer.h"

namespace tidepool::bots {

using minigames::crossy_sharks::CrossySharkButton;
using minigames::crossy_sharks::CrossySharkMiniGameManager;
using minigames::crossy_sharks::CrossySharkShark;
using minigames::crossy_sharks::CrossySharkSwimmer;

CrossySharksBot::CrossySharksBot(CrossySharkMiniGameManager& game) : _game(game) {
    if (auto* button = game.gameObject().GetComponentInChildren<CrossySharkButton>(true))
        _tapArea =
            engine::Ref<engine::RectTransform>(button->gameObject().GetComponent<engine::RectTransform>());
}

std::unique_ptr<MiniGameBot> CrossySharksBot::Make(core::MiniGameManager& miniGame) {
    auto* game = dynamic_cast<CrossySharkMiniGameManager*>(&miniGame);
    return game ? std::make_unique<CrossySharksBot>(*game) : nullptr;
}

bool CrossySharksBot::CanStep() const {
    const CrossySharkMiniGameManager* game = _game.get();
    if (!game || game->IsGameFinished() || game->WaitForCamera) return false;
    const CrossySharkSwimmer* swimmer = game->CurrentMoney();
    return swimmer && !swimmer->IsAnimPlaying() && !swimmer->Dead && !swimmer->Saved;
}

CrossySharksPlanner::Situation CrossySharksBot::Look() const {
    CrossySharksPlanner::Situation situation;
    const CrossySharkMiniGameManager* game = _game.get();
    if (!game || !game->CurrentMoney()) return situation;
    const engine::Vector3 swimmer = game->CurrentMoney()->transform().Position();
    situation.swimmerX = swimmer.x;
    situation.swimmerZ = swimmer.z;
    situation.finishZ = game->CurrentMoney()->FinishLine().z;
    for (const CrossySharkShark* shark : game->gameObject().GetComponentsInChildren<CrossySharkShark>()) {
        const engine::Vector3 at = shark->transform().Position();
        situation.sharks.push_back({at.x, at.z, shark->Speed(), shark->GoingLeft(), shark->IsPatrolPaused()});
    }
    return situation;
}

bool CrossySharksBot::Reaches(BotContext& context) const {
    return !_tapArea || context.pointer.Reaches(*_tapArea);
}

void CrossySharksBot::Tap(BotContext& context) {
    const bool sent = _tapArea ? context.pointer.Tap(*_tapArea)
                               : context.pointer.Tap(engine::Vector2(context.world.Screen().width / 2.f,
                                                                     context.world.Screen().height / 2.f));
    if (!sent) _planFrame = -1;  // the plan's timing is lost
    _tapFrame = -1;
}

void CrossySharksBot::Tick(BotContext& context) {
    // A step under way: the plan goes on when the swimmer rests again.
    if (!CanStep()) return;
    // A full-screen ad or a prompt over the game takes every press: wait for it to go, then plan afresh.
    if (_covered) {
        if (!Reaches(context)) return;
        _covered = false;
        _planFrame = -1;
        _tapFrame = -1;
    }
    if (context.mode == BotMode::Random) {
        if (context.random.Value() < kRandomTapsPerSecond * context.world.Time().DeltaTime()) Tap(context);
        return;
    }

    CrossySharkSwimmer* swimmer = _game->CurrentMoney();
    const long now = context.world.Time().FrameCount();
    const float z = swimmer->transform().Position().z;
    if (_plannedSwimmer.get() != swimmer || _plannedZ != z || _tapFrame < 0) {
        // A rest the swimmer's plan foresaw goes on with it; anything else is planned afresh.
        std::optional<int> wait;
        if (_plannedSwimmer.get() == swimmer && _tapFrame < 0 && _planFrame >= 0)
            wait = _planner.FramesUntilTapFromPlan(z, static_cast<int>(now - _planFrame));
        if (!wait) {
            const CrossySharksPlanner::Situation situation = Look();
            wait = _planner.FramesUntilTap(situation);
            _planFrame = wait ? now : -1;
            // No safe road within sight: decide frame by frame.
            if (!wait && _planner.ShouldTapWithoutPlan(situation)) wait = 0;
        }
        _plannedSwimmer = engine::Ref<CrossySharkSwimmer>(swimmer);
        _plannedZ = z;
        _tapFrame = wait ? now + *wait : -1;
        if (_tapFrame < 0) return;
    }
    if (now < _tapFrame) return;
    // Looked at only when a tap is due: asking what a press would hit costs more than the rest of a frame.
    if (!Reaches(context)) {
        _covered = true;
        return;
    }
    Tap(context);
}

}  // namespace tidepool::bots
