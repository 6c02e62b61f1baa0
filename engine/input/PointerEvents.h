#pragma once

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/math/Types.h"

namespace tidepool::engine {

// What a raycaster found under the pointer.
struct RaycastResult {
    Ref<GameObject> gameObject;
    float distance = 0;
    Vector3 worldPosition{0};
    Vector3 worldNormal{0};
    Vector2 screenPosition{0};

    bool IsValid() const { return static_cast<bool>(gameObject); }
};

// One pointer (a finger or the mouse) as the event system reports it to handlers. Screen pixels, origin at
// the bottom left.
struct PointerEventData {
    int pointerId = 0;
    Vector2 position{0};
    Vector2 delta{0};
    Vector2 pressPosition{0};
    RaycastResult pointerCurrentRaycast;
    RaycastResult pointerPressRaycast;
    Ref<GameObject> pointerPress;  // the object that received the down
    Ref<GameObject> pointerDrag;   // the object that receives drags
    Ref<GameObject> pointerEnter;  // the object the pointer is over, as enter and exit see it
    bool dragging = false;
    // A drag handler may clear this when the drag could start (sliders follow the finger from the first
    // move).
    bool useDragThreshold = true;
    bool eligibleForClick = false;
    int clickCount = 0;
    float clickTime = 0;
};

// Finds what is under a pointer. UI canvases and cameras that pick 3D objects each have one; the event
// system asks them all and uses the first hit of the raycaster with the highest Priority().
class PointerRaycaster {
public:
    virtual ~PointerRaycaster() = default;
    // Higher wins. UI raycasters use 1000 + the canvas sorting order; 3D raycasters the camera depth.
    virtual int Priority() const = 0;
    // Appends hits, nearest or topmost first.
    virtual void Raycast(const PointerEventData& pointer, std::vector<RaycastResult>& results) = 0;
};

// Handler interfaces; a component implementing one receives that event when it is active and enabled on the
// hit object or the nearest ancestor that has a handler.
class IPointerDownHandler {
public:
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(PointerEventData& eventData) = 0;
};
class IPointerUpHandler {
public:
    virtual ~IPointerUpHandler() = default;
    virtual void OnPointerUp(PointerEventData& eventData) = 0;
};
class IPointerClickHandler {
public:
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick(PointerEventData& eventData) = 0;
};
class IBeginDragHandler {
public:
    virtual ~IBeginDragHandler() = default;
    virtual void OnBeginDrag(PointerEventData& eventData) = 0;
};
class IDragHandler {
public:
    virtual ~IDragHandler() = default;
    virtual void OnDrag(PointerEventData& eventData) = 0;
};
class IEndDragHandler {
public:
    virtual ~IEndDragHandler() = default;
    virtual void OnEndDrag(PointerEventData& eventData) = 0;
};
// Sent on the down to the object that would receive the drag, before any movement.
class IInitializePotentialDragHandler {
public:
    virtual ~IInitializePotentialDragHandler() = default;
    virtual void OnInitializePotentialDrag(PointerEventData& eventData) = 0;
};
// Enter and exit go to every object between the one the pointer left and the one it reached (their nearest
// common ancestor excluded). A pointer exists only while it is pressed, so a press enters and a release
// exits.
class IPointerEnterHandler {
public:
    virtual ~IPointerEnterHandler() = default;
    virtual void OnPointerEnter(PointerEventData& eventData) = 0;
};
class IPointerExitHandler {
public:
    virtual ~IPointerExitHandler() = default;
    virtual void OnPointerExit(PointerEventData& eventData) = 0;
};

}  // namespace tidepool::engine
