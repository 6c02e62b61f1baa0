/*
 * Converts an element's anchor, pivot and rect into a world position inside the given rectangle.
 */
#include "game/ui/overlays/Rect3DOverlayUIElement.h"

#include "engine/core/Transform.h"

namespace tidepool::ui {

void Rect3DOverlayUIElement::UpdatePositionInWorldRect(engine::Vector3 topLeftCorner,
                                                       engine::Vector3 bottomRightCorner) {
    const engine::Vector3 t = topLeftCorner;
    const engine::Vector3 b = bottomRightCorner;
    const float x = t.x + (b.x - t.x) * Anchor.x;
    const float y = b.y + (t.y - b.y) * Anchor.y;
    const engine::Vector2 size{RectTransform.width, RectTransform.height};
    // Moves the centre so that the pivot sits on the anchor: width 2 with pivot x 0 gives 2 * (0.5
    // - 0) = 1 to the right.
    const engine::Vector2 offset =
        size * (HalfVector - Pivot) + engine::Vector2(RectTransform.x, RectTransform.y);
    transform().SetPosition({x + offset.x, y + offset.y, transform().Position().z});
}

}  // namespace tidepool::ui
