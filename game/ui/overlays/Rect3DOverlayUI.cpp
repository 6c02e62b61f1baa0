/*
 * Places every rect element below this overlay on the visible rectangle before it opens. Both
 * corners are read once per pass, so all elements are laid out against the same rectangle; a later
 * change of view needs another UpdateRectTransforms call.
 */
#include "game/ui/overlays/Rect3DOverlayUI.h"

#include "engine/core/GameObject.h"
#include "game/ui/overlays/Floating3DItemOverlayUIsHandler.h"
#include "game/ui/overlays/Rect3DOverlayUIElement.h"

namespace tidepool::ui {

void Rect3DOverlayUI::UpdateRectTransforms() {
    const engine::Vector3 topLeft = Floating3DItemOverlayUIsHandler::ViewportTopLeft();
    const engine::Vector3 bottomRight = Floating3DItemOverlayUIsHandler::ViewportBottomRight();
    for (Rect3DOverlayUIElement* element : gameObject().GetComponentsInChildren<Rect3DOverlayUIElement>(true))
        element->UpdatePositionInWorldRect(topLeft, bottomRight);
}

void Rect3DOverlayUI::OnBeforeOpen(const std::any&) {
    UpdateRectTransforms();
}

}  // namespace tidepool::ui
