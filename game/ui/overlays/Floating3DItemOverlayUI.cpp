/*
 * Resets the element before the overlay opens, starts it once open and disables it after closing;
 * each hook does nothing while no element is set.
 */
#include "game/ui/overlays/Floating3DItemOverlayUI.h"

#include "engine/core/GameObject.h"

namespace tidepool::ui {

void Floating3DItemOverlayUI::OnBeforeOpen(const std::any&) {
    if (Floating3DItemOverlayUIElement* element = Element()) {
        // Stops a leg still running, so no tween can pull the bubble off the centre set next.
        element->Disable();
        element->transform().SetLocalPosition(engine::Vector3(0));
    }
}

void Floating3DItemOverlayUI::OnAfterOpen(const std::any&) {
    if (Floating3DItemOverlayUIElement* element = Element()) element->StartFloating();
}

void Floating3DItemOverlayUI::OnAfterClose() {
    if (Floating3DItemOverlayUIElement* element = Element()) element->Disable();
}

}  // namespace tidepool::ui
