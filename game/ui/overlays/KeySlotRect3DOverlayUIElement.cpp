/*
 * Shows or hides the slot's own key and flies a separate key object into the slot. The flying
 * object never becomes the slot's key: when the tween ends, the slot's own key is switched on in
 * its place.
 */
#include "game/ui/overlays/KeySlotRect3DOverlayUIElement.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/math/Mathf.h"
#include "engine/tween/TweenSystem.h"

namespace tidepool::ui {

void KeySlotRect3DOverlayUIElement::SetActiveKey(engine::GameObject* activeKey) {
    _activeKey = engine::Ref<engine::GameObject>(activeKey);
}

void KeySlotRect3DOverlayUIElement::ActivateKey() {
    if (engine::GameObject* key = _activeKey.get()) key->SetActive(true);
}

void KeySlotRect3DOverlayUIElement::DeActivateKey() {
    if (engine::GameObject* key = _activeKey.get()) key->SetActive(false);
}

bool KeySlotRect3DOverlayUIElement::IsKeyShown() const {
    const engine::GameObject* key = _activeKey.get();
    return key && key->ActiveSelf();
}

void KeySlotRect3DOverlayUIElement::PlaceKey(engine::GameObject& keyObject,
                                             std::function<void()> onComplete) {
    const engine::Vector3 target = transform().Position();
    // The square root keeps long flights short: 4 units take 2 seconds, 9 units take 3.
    const float seconds = std::sqrt(engine::Vec3::Distance(keyObject.transform().Position(), target));
    engine::Ref<KeySlotRect3DOverlayUIElement> self(this);
    world()
        .System<engine::TweenSystem>()
        .Move(keyObject, target, seconds)
        .SetEase(engine::Ease::InBack)
        .SetIgnoreTimeScale(true)
        .SetOnComplete([self, onComplete = std::move(onComplete)] {
            // The callback runs first so the caller can hide the flying key before the slot's own
            // appears. The callback runs even if the slot is gone by then.
            if (onComplete) onComplete();
            if (self) self->ActivateKey();
        });
}

}  // namespace tidepool::ui
