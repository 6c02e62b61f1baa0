/*
 * Turns the duel's current turn into the circle the player sees. Initialize must come first, since
 * it fetches the UI from the manager and opens with the attack circle; after that each SetNewState
 * flips the turn and shows the matching circle.
 */
#include "game/minigames/chicken_fight/GameStatesHandler.h"

#include "game/minigames/chicken_fight/ChickenFightMiniGameManager.h"
#include "game/minigames/chicken_fight/UIHandler.h"

namespace tidepool::minigames::chicken_fight {

void GameStatesHandler::Initialize(ChickenFightMiniGameManager& manager) {
    _manager = engine::Ref<ChickenFightMiniGameManager>(&manager);
    _uiHandler = engine::Ref<UIHandler>(manager.UI());
    _state = Gamestate::EnemyTurn;
    ApplyStateConditions();
}

void GameStatesHandler::SetNewState() {
    _state = _state == Gamestate::PlayerTurn ? Gamestate::EnemyTurn : Gamestate::PlayerTurn;
    ApplyStateConditions();
}

void GameStatesHandler::ApplyStateConditions() {
    UIHandler* ui = _uiHandler.get();
    // With no UI the turn has still changed; only the circle is left out.
    if (!ui) return;
    if (_state == Gamestate::PlayerTurn)
        ui->ShowDefenceCircle();
    else
        ui->ShowAttackCircle();
}

void GameStatesHandler::StartFinishHimState() {
    if (UIHandler* ui = _uiHandler.get()) ui->ShowFatality();
}

}  // namespace tidepool::minigames::chicken_fight
