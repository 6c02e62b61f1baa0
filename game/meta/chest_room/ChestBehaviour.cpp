/*
 * Announces taps on a closed chest; Open marks it opened at once, so a further tap spends no
 * second key.
 */
#include "game/meta/chest_room/ChestBehaviour.h"

#include "engine/core/World.h"
#include "game/core/GameConfig.h"

namespace tidepool::meta::chest_room {

void ChestBehaviour::OnClicked() {
    if (_isOpened) return;
    ChestClicked.Raise(*this);
}

void ChestBehaviour::Open() {
    _isOpened = true;
    // Range leaves out its upper bound, hence the + 1: bounds 10 and 20 can give 20.
    SetMoneyAmount(world().Random().Range(core::GameConfig::NormalChestMinScore(),
                                          core::GameConfig::NormalChestMaxScore() + 1));
    PlayOpenAnimation();
}

}  // namespace tidepool::meta::chest_room
