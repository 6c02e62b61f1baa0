#pragma once

#include <vector>

#include "engine/input/PointerEvents.h"

namespace tidepool::engine {

class Canvas;

// A canvas's hit test for the event system: the topmost active, enabled raycast-target graphic under the
// pointer, where later siblings draw over earlier ones and children over their parents. Branches under a
// canvas group that does not block raycasts are transparent. Priority 1000 + the canvas's sorting order, so
// UI is hit before the world seen through cameras.
class GraphicRaycaster final : public PointerRaycaster {
public:
    static constexpr int kBasePriority = 1000;

    explicit GraphicRaycaster(const Canvas& canvas) : _canvas(canvas) {}

    int Priority() const override;
    // Every graphic under the pointer, topmost first.
    void Raycast(const PointerEventData& pointer, std::vector<RaycastResult>& results) override;

private:
    const Canvas& _canvas;
    std::vector<GameObject*> _hits;  // in draw order
};

}  // namespace tidepool::engine
