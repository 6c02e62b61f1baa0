#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/WorldSystem.h"
#include "engine/input/Input.h"
#include "engine/input/PointerEvents.h"

namespace tidepool::engine {

// Turns raw pointer events (from the window or a bot) into the handler calls of PointerEvents.h, the way the
// mainstream engine's touch input module does:
// - Events queue up whenever they arrive (on the main thread) and are dispatched in order in the next Input
//   phase; events raised by handlers during dispatch wait for the following frame.
// - Down: the raycasters find what is under the pointer (the first hit of the highest-priority raycaster that
//   hits anything); OnPointerDown goes to the nearest down handler up the hierarchy from the hit. That
//   object, or failing one the nearest click handler, is the press target; the nearest drag handler is the
//   drag target.
// - Move: once the pointer is further than DragThreshold() from where it went down (at once, if the drag
// target
//   cleared useDragThreshold), OnBeginDrag and then OnDrag on every move with its delta. When the drag target
//   is not the press target, the press target gets its OnPointerUp as the drag begins and can no longer be
//   clicked.
// - Up: a final move to the release point if it differs, then OnPointerUp to the press target, OnPointerClick
//   to it if the click handler under the release point is that same object (however far the pointer
//   travelled, unless a drag took the press away), then OnEndDrag to the drag target if dragging.
// - Cancel: like an up without the click.
// - Enter and exit follow the object under the pointer from the press to the release (see
// IPointerEnterHandler).
// - clickCount counts presses of one pointer on one target less than kMultiClickSeconds apart.
// Only active and enabled handlers receive anything, checked at every call; targets are held by Ref, so one
// destroyed mid-gesture is skipped. Each pointer id is independent. Pointers exist only while pressed: a move
// of an unpressed pointer only updates the mouse position, an up without a down is ignored, and a second down
// of a pressed pointer cancels the first press. Positions that are not finite keep the pointer's last
// position.
class EventSystem final : public WorldSystem {
public:
    static constexpr float kDefaultDragThreshold = 10;  // screen pixels
    static constexpr size_t kMaxPointers = 32;          // presses beyond this many at once are ignored
    static constexpr float kMultiClickSeconds =
        0.3f;  // unscaled; presses on one target closer than this count up
    static constexpr float kMaxCoordinate = 1e6f;  // positions are clamped to +-this many pixels

    explicit EventSystem(World& world) : WorldSystem(world) {}

    int Order() const override { return SystemOrder::EventSystem; }
    void Input() override;

    void PointerDown(int pointerId, Vector2 screenPosition);
    void PointerMove(int pointerId, Vector2 screenPosition);
    void PointerUp(int pointerId, Vector2 screenPosition);
    void PointerCancel(int pointerId);

    // Raycasters register in their OnEnable and leave in their OnDisable (canvases do; a camera's picker of
    // 3D objects is one more). Adding one twice or removing an unknown one does nothing.
    void AddRaycaster(PointerRaycaster& raycaster);
    void RemoveRaycaster(PointerRaycaster& raycaster);
    size_t RaycasterCount() const { return _raycasters.size(); }

    // What a press at this point would hit now; invalid when nothing is there.
    RaycastResult Raycast(Vector2 screenPosition);

    float DragThreshold() const { return _dragThreshold; }
    void SetDragThreshold(float pixels) { _dragThreshold = pixels >= 0 ? pixels : 0; }

    const engine::Input& Polling() const { return _input; }

private:
    enum class EventKind : uint8_t { Down, Move, Up, Cancel };
    struct QueuedEvent {
        EventKind kind;
        int pointerId;
        Vector2 position;
    };
    struct Pointer {
        PointerEventData data;
        std::vector<Ref<GameObject>> hovered;  // the objects entered, outermost first
        Ref<GameObject> lastPress;             // for counting repeated clicks
        bool pressed = false;
        uint64_t lastUse = 0;
    };

    void Dispatch(const QueuedEvent& event);
    void Press(int pointerId, Vector2 position);
    void MoveTo(Pointer& pointer, Vector2 position);
    void Release(Pointer& pointer, bool canceled);
    void UpdateHover(Pointer& pointer, GameObject* over);
    RaycastResult RaycastFirst(const PointerEventData& pointer);

    Pointer* FindPressed(int pointerId);
    Pointer* Acquire(int pointerId);
    Vector2 Sanitize(Vector2 position, int pointerId) const;

    std::vector<QueuedEvent> _queue;
    std::vector<QueuedEvent> _dispatching;
    std::vector<PointerRaycaster*> _raycasters;
    std::vector<PointerRaycaster*> _byPriority;
    std::vector<RaycastResult> _hits;
    std::vector<Pointer> _pointers;
    engine::Input _input;
    float _dragThreshold = kDefaultDragThreshold;
    uint64_t _useSerial = 0;
    long _warnedFrame = -1;
};

}  // namespace tidepool::engine
