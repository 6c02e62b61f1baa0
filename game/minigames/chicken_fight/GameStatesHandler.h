#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "game/minigames/chicken_fight/ChickenFightTypes.h"

namespace tidepool::minigames::chicken_fight {

class ChickenFightMiniGameManager;
class UIHandler;

// The turn order: EnemyTurn shows the attack circle, PlayerTurn the defence circle, and every new turn
// toggles between them. The duel opens with EnemyTurn, so the player attacks first.
class GameStatesHandler final : public engine::Behaviour {
public:
    // Takes the manager's UI and applies the first turn.
    void Initialize(ChickenFightMiniGameManager& manager);
    void SetNewState();
    void ApplyStateConditions();
    void StartFinishHimState();

    Gamestate State() const { return _state; }

private:
    Gamestate _state = Gamestate::EnemyTurn;
    engine::Ref<UIHandler> _uiHandler;
    engine::Ref<ChickenFightMiniGameManager> _manager;
};

}  // namespace tidepool::minigames::chicken_fight
