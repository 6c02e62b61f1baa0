/*
 * Hit-tests the canvas's graphics by walking them in draw order and reporting the hits in reverse,
 * topmost first. The walk refreshes each rect before HitTest reads it.
 */
#include "engine/ui/GraphicRaycaster.h"

#include "engine/ui/Canvas.h"

namespace tidepool::engine {

int GraphicRaycaster::Priority() const {
    return kBasePriority + _canvas.SortingOrder();
}

void GraphicRaycaster::Raycast(const PointerEventData& pointer, std::vector<RaycastResult>& results) {
    if (!_canvas.IsActiveAndEnabled()) return;
    const Vector2 point = pointer.position;
    _hits.clear();
    _canvas.VisitInDrawOrder([&](const Canvas::Node& node) {
        const Graphic* graphic = node.graphic;
        if (node.blocksRaycasts && node.rect && graphic && graphic->IsActiveAndEnabled() &&
            graphic->RaycastTarget() && node.rect->HitTest(point))
            _hits.push_back(node.gameObject);
    });
    // Results are appended, not replaced. A panel drawn before its child button is stored as
    // panel, button and reported as button, panel.
    for (auto it = _hits.rbegin(); it != _hits.rend(); ++it) {
        RaycastResult hit;
        hit.gameObject = *it;
        hit.worldPosition = Vector3(point, 0);  // under an overlay canvas the world is the screen
        hit.worldNormal = Vec3::back;
        hit.screenPosition = point;
        results.push_back(hit);
    }
}

}  // namespace tidepool::engine
