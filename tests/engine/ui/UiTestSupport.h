#pragma once

#include "engine/core/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace tidepool::engine::testing {

inline Canvas& MakeCanvas(World& world, const char* name = "Canvas", int sortingOrder = 0) {
    GameObject& go = world.MainScene().CreateGameObject(name);
    RectTransform::Of(go);
    Canvas& canvas = go.AddComponent<Canvas>();
    canvas.SetSortingOrder(sortingOrder);
    return canvas;
}

// A UI object anchored and pivoted at its parent's bottom-left corner, placed by a rect relative to that
// corner: directly under a canvas of scale 1, a screen rect.
inline GameObject& MakeRect(GameObject& parent, const char* name, Rect place) {
    GameObject& go = parent.scene().CreateGameObject(name, &parent.transform());
    RectTransform& rect = RectTransform::Of(go);
    rect.SetAnchors({0, 0}, {0, 0});
    rect.SetPivot({0, 0});
    rect.SetSizeDelta({place.width, place.height});
    rect.SetAnchoredPosition({place.x, place.y});
    return go;
}

inline GameObject& MakeImage(GameObject& parent, const char* name, Rect place) {
    GameObject& go = MakeRect(parent, name, place);
    go.AddComponent<Image>();
    return go;
}

}  // namespace tidepool::engine::testing
