/*
 * Fills the key slots from the saved key count on opening and animates a newly collected key into
 * its slot. One moving key object is reused for every flight, so a new flight first has to finish
 * the one before.
 */
#include "game/ui/overlays/KeySlotsRect3DOverlayUI.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/tween/TweenSystem.h"
#include "game/core/GameDataManager.h"

namespace tidepool::ui {

void KeySlotsRect3DOverlayUI::SetParts(
    engine::GameObject* movingKey, const std::array<KeySlotRect3DOverlayUIElement*, kSlotCount>& keySlots) {
    _movingKey = engine::Ref<engine::GameObject>(movingKey);
    for (size_t i = 0; i < keySlots.size(); ++i)
        _keySlots[i] = engine::Ref<KeySlotRect3DOverlayUIElement>(keySlots[i]);
}

KeySlotRect3DOverlayUIElement* KeySlotsRect3DOverlayUI::Slot(int slotIndex) const {
    if (slotIndex < 0 || slotIndex >= kSlotCount) return nullptr;
    return _keySlots[static_cast<size_t>(slotIndex)].get();
}

void KeySlotsRect3DOverlayUI::OnBeforeOpen(const std::any& parameters) {
    // Lays the slots out first, since a flight reads its target from the slot's position.
    Rect3DOverlayUI::OnBeforeOpen(parameters);
    const int keyCount = core::GameDataManager::KeyCount();
    for (int i = 0; i < kSlotCount; ++i) {
        KeySlotRect3DOverlayUIElement* slot = Slot(i);
        if (!slot) continue;
        // With two keys, slots 0 and 1 are lit and slot 2 is dark; a count above three simply
        // lights all of them.
        if (i < keyCount)
            slot->ActivateKey();
        else
            slot->DeActivateKey();
    }
}

void KeySlotsRect3DOverlayUI::PlaceKey(int slotIndex, const engine::GameObject& keyObject,
                                       std::function<void()> onComplete) {
    KeySlotRect3DOverlayUIElement* slot = Slot(slotIndex);
    engine::GameObject* movingKey = _movingKey.get();
    // A missing slot or moving key also means onComplete is never called.
    if (!slot || !movingKey) return;
    world().System<engine::TweenSystem>().Cancel(*movingKey, true);
    movingKey->transform().SetPositionAndRotation(keyObject.transform().Position(),
                                                  keyObject.transform().Rotation());
    // Has to follow the cancel, because landing the old flight runs its callback, which hides this
    // same object.
    movingKey->SetActive(true);
    engine::Ref<engine::GameObject> moving(movingKey);
    slot->PlaceKey(*movingKey, [moving, onComplete = std::move(onComplete)] {
        if (moving) moving->SetActive(false);
        if (onComplete) onComplete();
    });
}

}  // namespace tidepool::ui
