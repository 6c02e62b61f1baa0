/*
 * Turns a tap on the receiver into calls on the manager; until Initialize has set one, both are
 * dropped.
 */
#include "game/minigames/hit_the_balloon/HitTheWaterBalloonInput.h"

#include "game/minigames/hit_the_balloon/HitTheWaterBalloonMiniGameManager.h"

namespace tidepool::minigames::hit_the_balloon {

void HitTheWaterBalloonInput::Initialize(HitTheWaterBalloonMiniGameManager& manager) {
    _hitTheWaterBalloonMiniGameManager = manager;
}

void HitTheWaterBalloonInput::OnObjectSelected(engine::PointerEventData&) {
    // Only the press looks at the enabled state; OnPointerClick makes no such check itself.
    if (!IsEnabled()) return;
    if (HitTheWaterBalloonMiniGameManager* manager = _hitTheWaterBalloonMiniGameManager.get())
        manager->OnInput();
}

void HitTheWaterBalloonInput::OnPointerClick(engine::PointerEventData&) {
    if (HitTheWaterBalloonMiniGameManager* manager = _hitTheWaterBalloonMiniGameManager.get())
        manager->OnClick();
}

}  // namespace tidepool::minigames::hit_the_balloon
