#pragma once

#include <array>
#include <functional>

#include "engine/core/Ref.h"
#include "game/ui/overlays/KeySlotRect3DOverlayUIElement.h"
#include "game/ui/overlays/Rect3DOverlayUI.h"

namespace tidepool::engine {
class GameObject;
}

namespace tidepool::ui {

// The strip of three key slots at the top of the screen (KeySlotsRect3DOverlayUI). Every opening lays the
// slots out and fills the first KeyCount of them; a collected key flies in as a separate moving key from
// where the bubble's key was.
class KeySlotsRect3DOverlayUI final : public Rect3DOverlayUI {
public:
    static constexpr int kSlotCount = 3;

    KeySlotsRect3DOverlayUI() : Rect3DOverlayUI(OverlayTypes::KeySlotsRect3DOverlayUI) {}
    void SetParts(engine::GameObject* movingKey,
                  const std::array<KeySlotRect3DOverlayUIElement*, kSlotCount>& keySlots);

    // Flies the moving key from keyObject's pose into the slot; on arrival the moving key hides, onComplete
    // runs and the slot shows its key. A flight still under way lands at once first. A slot index out of
    // range flies nothing and calls nothing.
    void PlaceKey(int slotIndex, const engine::GameObject& keyObject, std::function<void()> onComplete);

    KeySlotRect3DOverlayUIElement* Slot(int slotIndex) const;
    engine::GameObject* MovingKey() const { return _movingKey.get(); }

protected:
    void OnBeforeOpen(const std::any& parameters) override;

private:
    engine::Ref<engine::GameObject> _movingKey;
    std::array<engine::Ref<KeySlotRect3DOverlayUIElement>, kSlotCount> _keySlots;
};

}  // namespace tidepool::ui
