#pragma once

#include <functional>

#include "engine/core/Ref.h"
#include "game/ui/overlays/Rect3DOverlayUIElement.h"

namespace tidepool::engine {
class GameObject;
}

namespace tidepool::ui {

// One of the three key slots: empty, or showing its key once one has landed in it.
class KeySlotRect3DOverlayUIElement final : public Rect3DOverlayUIElement {
public:
    void SetActiveKey(engine::GameObject* activeKey);

    void ActivateKey();
    void DeActivateKey();
    bool IsKeyShown() const;
    // Flies keyObject into the slot over the square root of the distance, in seconds of unscaled time,
    // backing off before it goes (ease in back); on arrival onComplete, then the slot shows its key.
    void PlaceKey(engine::GameObject& keyObject, std::function<void()> onComplete);

private:
    engine::Ref<engine::GameObject> _activeKey;
};

}  // namespace tidepool::ui
