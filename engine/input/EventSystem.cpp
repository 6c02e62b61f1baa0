/*
 * Turns queued pointer events into handler calls on game objects. The window side only appends to
 * a queue; Input drains it once per frame, and Dispatch cleans each position and hands the event
 * to Press, MoveTo or Release. A record per pointer carries the press target, drag target, hover
 * chain and click history from one event to the next. Press and MoveTo raycast to find the object
 * under the pointer, and handlers are then looked up from that object towards its root.
 */
#include "engine/input/EventSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/World.h"
#include "engine/log/Log.h"

namespace tidepool::engine {

namespace {

// A disabled handler does not count, so FindHandler passes over its object and goes on to the
// parent.
template <class Handler>
bool HasHandler(const GameObject& go) {
    for (const auto& component : go.Components())
        if (dynamic_cast<Handler*>(component.get()) && component->IsActiveAndEnabled()) return true;
    return false;
}

// Calls the event on every active and enabled handler of the object. Handlers may add components or switch
// others off while we go: index, and check each one just before its call. Nothing is freed before the end of
// the frame, so the object itself stays valid.
template <class Handler>
void Execute(GameObject* go, PointerEventData& data, void (Handler::*event)(PointerEventData&)) {
    // Callers pass the result of Ref::get directly, which is null once the target is gone.
    if (!go) return;
    const auto& components = go->Components();
    for (size_t i = 0; i < components.size(); ++i) {
        Component* component = components[i].get();
        auto* handler = dynamic_cast<Handler*>(component);
        if (handler && component->IsActiveAndEnabled()) (handler->*event)(data);
    }
}

// The nearest object from go up to its root that has an active and enabled handler of this kind.
template <class Handler>
GameObject* FindHandler(GameObject* go) {
    for (Transform* t = go ? &go->transform() : nullptr; t; t = t->Parent())
        if (HasHandler<Handler>(t->gameObject())) return &t->gameObject();
    return nullptr;
}

// An object counts as its own ancestor: for Panel and Panel/A the result is Panel. Objects under
// different roots give null.
Transform* CommonAncestor(GameObject& a, GameObject& b) {
    for (Transform* x = &a.transform(); x; x = x->Parent())
        for (Transform* y = &b.transform(); y; y = y->Parent())
            if (x == y) return x;
    return nullptr;
}

}  // namespace

void EventSystem::PointerDown(int pointerId, Vector2 screenPosition) {
    _queue.push_back({EventKind::Down, pointerId, screenPosition});
}
void EventSystem::PointerMove(int pointerId, Vector2 screenPosition) {
    _queue.push_back({EventKind::Move, pointerId, screenPosition});
}
void EventSystem::PointerUp(int pointerId, Vector2 screenPosition) {
    _queue.push_back({EventKind::Up, pointerId, screenPosition});
}
void EventSystem::PointerCancel(int pointerId) {
    // A cancel carries no position; Sanitize replaces the NaN with the pointer's last known one.
    _queue.push_back({EventKind::Cancel, pointerId, Vector2{NAN}});
}

// The list holds plain pointers, so a raycaster must be removed before it dies. Adding one twice
// has no effect.
void EventSystem::AddRaycaster(PointerRaycaster& raycaster) {
    if (std::find(_raycasters.begin(), _raycasters.end(), &raycaster) == _raycasters.end())
        _raycasters.push_back(&raycaster);
}

void EventSystem::RemoveRaycaster(PointerRaycaster& raycaster) {
    std::erase(_raycasters, &raycaster);
}

void EventSystem::Input() {
    // Events that handlers queue while we dispatch land in the emptied queue and wait for the next frame.
    _dispatching.swap(_queue);
    // Events go out in order of arrival, so a press and release queued in the same frame are both
    // delivered.
    for (const QueuedEvent& event : _dispatching) Dispatch(event);
    // Must be empty before the next swap, or these events would return to the queue and be
    // dispatched again.
    _dispatching.clear();
    _input.EndFrame();
}

// Works per axis: (NaN, 50) for a pointer last at (120, 80) becomes (120, 50). A pointer without a
// record falls back to 0.
Vector2 EventSystem::Sanitize(Vector2 position, int pointerId) const {
    Vector2 fallback{0};
    for (const Pointer& pointer : _pointers)
        if (pointer.data.pointerId == pointerId) fallback = pointer.data.position;
    for (int axis = 0; axis < 2; ++axis) {
        // Has to come before the clamp, since comparisons with NaN are false and the clamp would
        // let it through.
        if (!std::isfinite(position[axis])) position[axis] = fallback[axis];
        position[axis] = std::clamp(position[axis], -kMaxCoordinate, kMaxCoordinate);
    }
    return position;
}

void EventSystem::Dispatch(const QueuedEvent& event) {
    const Vector2 position = Sanitize(event.position, event.pointerId);
    if (event.kind == EventKind::Down) {
        Press(event.pointerId, position);
        return;
    }
    // Moves, releases and cancels matter only to a pressed pointer, so hover too is tracked only
    // between press and release.
    Pointer* pointer = FindPressed(event.pointerId);
    if (!pointer) {
        // Not pressed: nothing to dispatch, but the mouse still has a position.
        if (event.kind != EventKind::Cancel) _input.RecordMove(event.pointerId, position);
        return;
    }
    switch (event.kind) {
        case EventKind::Move:
            _input.RecordMove(event.pointerId, position);
            MoveTo(*pointer, position);
            break;
        case EventKind::Up:
            _input.RecordMove(event.pointerId, position);
            // A release at a new position first counts as a move, so that hover and drag reach the
            // final point. Without movement the raycast is still repeated, because the scene may
            // have changed under a resting pointer and Release compares the result to decide on a
            // click.
            if (position != pointer->data.position)
                MoveTo(*pointer, position);
            else
                pointer->data.pointerCurrentRaycast = RaycastFirst(pointer->data);
            Release(*pointer, false);
            _input.RecordUp(event.pointerId, position, false);
            break;
        case EventKind::Cancel:
            Release(*pointer, true);
            _input.RecordUp(event.pointerId, pointer->data.position, true);
            break;
        // Already handled by the early return above.
        case EventKind::Down:
            break;
    }
}

EventSystem::Pointer* EventSystem::FindPressed(int pointerId) {
    for (Pointer& pointer : _pointers)
        if (pointer.pressed && pointer.data.pointerId == pointerId) return &pointer;
    return nullptr;
}

// Prefers the pointer's own record, even when idle, so its click history survives until the next
// press. Otherwise it adds a record while there is room, then takes over an idle one. Null means
// that all records are pressed.
EventSystem::Pointer* EventSystem::Acquire(int pointerId) {
    Pointer* idle = nullptr;
    for (Pointer& pointer : _pointers) {
        if (pointer.data.pointerId == pointerId) return &pointer;
        if (!pointer.pressed && (!idle || pointer.lastUse < idle->lastUse)) idle = &pointer;
    }
    if (_pointers.size() < kMaxPointers) {
        _pointers.emplace_back();
        _pointers.back().data.pointerId = pointerId;
        return &_pointers.back();
    }
    if (!idle) return nullptr;
    // Reuse the longest-idle record; its click history belonged to another pointer.
    *idle = Pointer{};
    idle->data.pointerId = pointerId;
    return idle;
}

void EventSystem::Press(int pointerId, Vector2 position) {
    Pointer* pointer = Acquire(pointerId);
    if (!pointer) {
        // Limits the warning to one per frame, however many presses are refused.
        if (_warnedFrame != world().Time().FrameCount()) {
            _warnedFrame = world().Time().FrameCount();
            Log::Warning("EventSystem: more than " + std::to_string(kMaxPointers) +
                         " pointers pressed at once; further presses are ignored");
        }
        return;
    }
    if (pointer->pressed) {
        // The first press never saw its release (a lost window event): end it before the new one starts.
        Release(*pointer, true);
        _input.RecordUp(pointerId, pointer->data.position, true);
    }
    pointer->pressed = true;
    pointer->lastUse = ++_useSerial;
    // Recorded before the handlers below run, whereas a release is recorded only after Release has
    // called its handlers.
    _input.RecordDown(pointerId, position);

    PointerEventData& data = pointer->data;
    data.position = position;
    data.delta = Vector2{0};
    data.pressPosition = position;
    data.dragging = false;
    data.eligibleForClick = true;
    // Set again for each press, ahead of OnInitializePotentialDrag, where a handler may clear it
    // to let the drag begin at the first movement.
    data.useDragThreshold = true;
    data.pointerCurrentRaycast = RaycastFirst(data);
    // Stays as it was at the press, while pointerCurrentRaycast follows later moves.
    data.pointerPressRaycast = data.pointerCurrentRaycast;
    GameObject* over = data.pointerCurrentRaycast.gameObject.get();
    UpdateHover(*pointer, over);

    GameObject* pressTarget = FindHandler<IPointerDownHandler>(over);
    Execute<IPointerDownHandler>(pressTarget, data, &IPointerDownHandler::OnPointerDown);
    // An object that only handles clicks still becomes the press target, which Release needs to
    // deliver the click.
    if (!pressTarget) pressTarget = FindHandler<IPointerClickHandler>(over);

    const float now = world().Time().UnscaledTime();
    // The interval runs from press to press on the same target: three quick presses count 1, 2, 3,
    // and a late one or another target starts again at 1. lastPress is kept apart because Release
    // clears pointerPress.
    if (pressTarget && pointer->lastPress == pressTarget && now - data.clickTime < kMultiClickSeconds)
        ++data.clickCount;
    else
        data.clickCount = 1;
    data.clickTime = now;
    data.pointerPress = pressTarget;
    pointer->lastPress = pressTarget;

    // Searched separately from the press target, so a button inside a draggable list can take the
    // press while the list takes the drag.
    data.pointerDrag = FindHandler<IDragHandler>(over);
    Execute<IInitializePotentialDragHandler>(data.pointerDrag.get(), data,
                                             &IInitializePotentialDragHandler::OnInitializePotentialDrag);
}

void EventSystem::MoveTo(Pointer& pointer, Vector2 position) {
    PointerEventData& data = pointer.data;
    data.delta = position - data.position;
    data.position = position;
    data.pointerCurrentRaycast = RaycastFirst(data);
    UpdateHover(pointer, data.pointerCurrentRaycast.gameObject.get());

    GameObject* drag = data.pointerDrag.get();
    if (!drag || data.delta == Vector2{0}) return;
    if (!data.dragging) {
        const Vector2 travelled = data.position - data.pressPosition;
        // Distance is measured from the press position, so slow movement adds up. With a threshold
        // of 10, three moves of 4 in one direction start the drag at the third, as 12 * 12 = 144
        // reaches 100 and 8 * 8 = 64 does not.
        const bool farEnough = glm::dot(travelled, travelled) >= _dragThreshold * _dragThreshold;
        if (data.useDragThreshold && !farEnough) return;
        Execute<IBeginDragHandler>(drag, data, &IBeginDragHandler::OnBeginDrag);
        data.dragging = true;
    }
    // An object that is both targets keeps its press and can still be clicked after the drag. On
    // later moves the press is already null, so the block changes nothing.
    if (data.pointerPress != data.pointerDrag) {
        // The drag takes the press away: the press target hears its up now and cannot be clicked.
        Execute<IPointerUpHandler>(data.pointerPress.get(), data, &IPointerUpHandler::OnPointerUp);
        data.eligibleForClick = false;
        data.pointerPress = nullptr;
    }
    // Read from data again, as the handlers called above may have changed it.
    Execute<IDragHandler>(data.pointerDrag.get(), data, &IDragHandler::OnDrag);
}

// Handlers hear up, then click, then end of drag, then hover exit. A cancel skips only the click,
// so pressed or dragged objects can still return to rest.
void EventSystem::Release(Pointer& pointer, bool canceled) {
    PointerEventData& data = pointer.data;
    data.delta = Vector2{0};
    GameObject* press = data.pointerPress.get();
    Execute<IPointerUpHandler>(press, data, &IPointerUpHandler::OnPointerUp);
    // The nearest click handler now under the pointer must be the press target itself. If a child
    // with only a down handler took the press inside a clickable parent, the search finds the
    // parent and no click is sent.
    if (!canceled && press && data.eligibleForClick &&
        FindHandler<IPointerClickHandler>(data.pointerCurrentRaycast.gameObject.get()) == press)
        Execute<IPointerClickHandler>(press, data, &IPointerClickHandler::OnPointerClick);
    if (data.dragging) Execute<IEndDragHandler>(data.pointerDrag.get(), data, &IEndDragHandler::OnEndDrag);

    // Cleared before the hover update, so exit handlers see no press or drag in progress.
    data.dragging = false;
    data.eligibleForClick = false;
    data.pointerPress = nullptr;
    data.pointerDrag = nullptr;
    UpdateHover(pointer, nullptr);
    pointer.pressed = false;
    pointer.lastUse = ++_useSerial;
}

// Exits the objects the pointer left and enters the new ones; a null over exits everything.
// pointerEnter holds the innermost object, hovered the whole chain.
void EventSystem::UpdateHover(Pointer& pointer, GameObject* over) {
    PointerEventData& data = pointer.data;
    GameObject* previous = data.pointerEnter.get();
    if (over && previous == over) return;

    Transform* stop = nullptr;
    if (!over || !previous) {
        // Leaving everything (or the last object is gone): exit all that are still around, innermost first.
        for (auto it = pointer.hovered.rbegin(); it != pointer.hovered.rend(); ++it)
            Execute<IPointerExitHandler>(it->get(), data, &IPointerExitHandler::OnPointerExit);
        pointer.hovered.clear();
        data.pointerEnter = nullptr;
        if (!over) return;
    } else {
        // Objects from the common ancestor upwards stay hovered and hear nothing: going from
        // Panel/A to Panel/B exits A and enters B. Without a common ancestor both walks run up to
        // the root.
        stop = CommonAncestor(*previous, *over);
        for (Transform* t = &previous->transform(); t && t != stop; t = t->Parent()) {
            Execute<IPointerExitHandler>(&t->gameObject(), data, &IPointerExitHandler::OnPointerExit);
            std::erase(pointer.hovered, Ref<GameObject>(&t->gameObject()));
        }
    }
    data.pointerEnter = over;
    // Entered innermost first; kept outermost first, so that a later exit can run from the end.
    const auto base = static_cast<std::ptrdiff_t>(pointer.hovered.size());
    // Inserting at the fixed base reverses the walk: with Panel already hovered, entering Icon and
    // then its parent B gives Panel, Icon and then Panel, B, Icon.
    for (Transform* t = &over->transform(); t && t != stop; t = t->Parent()) {
        Execute<IPointerEnterHandler>(&t->gameObject(), data, &IPointerEnterHandler::OnPointerEnter);
        pointer.hovered.insert(pointer.hovered.begin() + base, Ref<GameObject>(&t->gameObject()));
    }
}

// Uses a temporary event, so a query leaves the state of real pointers alone.
RaycastResult EventSystem::Raycast(Vector2 screenPosition) {
    PointerEventData probe;
    probe.pointerId = -1;
    probe.position = Sanitize(screenPosition, probe.pointerId);
    return RaycastFirst(probe);
}

// The first valid hit from the highest-priority raycaster that has one wins, and the rest are not
// asked. The sorted list and the hits are shared members, so a raycaster must not start another
// raycast from inside its own.
RaycastResult EventSystem::RaycastFirst(const PointerEventData& pointer) {
    // Priorities may change at any time (a canvas's sorting order); ties keep the order of registration.
    _byPriority = _raycasters;
    std::stable_sort(
        _byPriority.begin(), _byPriority.end(),
        [](const PointerRaycaster* a, const PointerRaycaster* b) { return a->Priority() > b->Priority(); });
    for (PointerRaycaster* raycaster : _byPriority) {
        // Emptied for each raycaster, so that hits already rejected are not looked at again.
        _hits.clear();
        raycaster->Raycast(pointer, _hits);
        for (const RaycastResult& hit : _hits)
            if (hit.IsValid()) return hit;
    }
    return {};
}

}  // namespace tidepool::engine
