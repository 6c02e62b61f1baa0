/*
 * Turns a press reported by the receiver into one JumpCurrentMoney call; without a manager the
 * press does nothing.
 */
#include "game/minigames/crossy_sharks/CrossySharkButton.h"

#include "game/minigames/crossy_sharks/CrossySharkMiniGameManager.h"

namespace tidepool::minigames::crossy_sharks {

void CrossySharkButton::OnObjectSelected(engine::PointerEventData&) {
    if (CrossySharkMiniGameManager* manager = _crossRoadMiniGameManager.get()) manager->JumpCurrentMoney();
}

}  // namespace tidepool::minigames::crossy_sharks
