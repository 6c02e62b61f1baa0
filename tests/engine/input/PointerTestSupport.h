#pragma once

#include <string>
#include <utility>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/input/PointerEvents.h"

namespace tidepool::engine::testing {

// Hits objects by screen boxes; later boxes lie on top.
class BoxRaycaster final : public PointerRaycaster {
public:
    explicit BoxRaycaster(int priority = 0) : _priority(priority) {}
    // The box is fixed from here on: moving, hiding or disabling the object does not change what
    // is hit.
    void Add(GameObject& go, Rect box) { _boxes.emplace_back(&go, box); }
    int Priority() const override { return _priority; }
    // Walks the boxes from the last added to the first, so the topmost hit is appended first and
    // those below follow. With no hit, results is left as it was.
    void Raycast(const PointerEventData& pointer, std::vector<RaycastResult>& results) override {
        for (auto it = _boxes.rbegin(); it != _boxes.rend(); ++it) {
            if (!it->second.Contains(pointer.position)) continue;
            RaycastResult hit;
            hit.gameObject = it->first;
            hit.screenPosition = pointer.position;
            results.push_back(hit);
        }
    }

private:
    int _priority;
    std::vector<std::pair<Ref<GameObject>, Rect>> _boxes;
};

// Writes "<object>:<event>" for every pointer event it receives, and keeps the drag deltas.
class Recorder : public Behaviour,
                 public IPointerDownHandler,
                 public IPointerUpHandler,
                 public IPointerClickHandler,
                 public IBeginDragHandler,
                 public IDragHandler,
                 public IEndDragHandler,
                 public IPointerEnterHandler,
                 public IPointerExitHandler {
public:
    explicit Recorder(std::vector<std::string>& log) : _log(log) {}

    // With this off, the handlers still receive enter and exit but write nothing.
    bool logHover = false;  // enter and exit, off to keep the other sequences short
    // Holds the deltas of all pointers in one list, without their ids.
    std::vector<Vector2> dragDeltas;
    std::vector<int> clickCounts;

    void OnPointerDown(PointerEventData& e) override { Note("down", e); }
    void OnPointerUp(PointerEventData& e) override { Note("up", e); }
    void OnPointerClick(PointerEventData& e) override {
        // Kept apart from the log line, which looks the same for a single and a repeated click.
        clickCounts.push_back(e.clickCount);
        Note("click", e);
    }
    void OnBeginDrag(PointerEventData& e) override { Note("begin", e); }
    void OnDrag(PointerEventData& e) override {
        dragDeltas.push_back(e.delta);
        Note("drag", e);
    }
    void OnEndDrag(PointerEventData& e) override { Note("end", e); }
    void OnPointerEnter(PointerEventData& e) override {
        if (logHover) Note("enter", e);
    }
    void OnPointerExit(PointerEventData& e) override {
        if (logHover) Note("exit", e);
    }

private:
    // Pointer 0 gives "a:down", while pointer 1 gives "a:down#1", so one-finger tests need no
    // suffix.
    void Note(const char* event, const PointerEventData& e) {
        std::string line = gameObject().Name() + ":" + event;
        if (e.pointerId != 0) line += "#" + std::to_string(e.pointerId);
        _log.push_back(std::move(line));
    }
    std::vector<std::string>& _log;
};

// Only takes presses and clicks, like a button without drag.
class PressRecorder : public Behaviour,
                      public IPointerDownHandler,
                      public IPointerUpHandler,
                      public IPointerClickHandler {
public:
    // Implements no drag interface, so a drag that starts on this object can go to a handler on
    // its parent. Its lines carry no pointer id.
    explicit PressRecorder(std::vector<std::string>& log) : _log(log) {}
    void OnPointerDown(PointerEventData&) override { _log.push_back(gameObject().Name() + ":down"); }
    void OnPointerUp(PointerEventData&) override { _log.push_back(gameObject().Name() + ":up"); }
    void OnPointerClick(PointerEventData&) override { _log.push_back(gameObject().Name() + ":click"); }

private:
    std::vector<std::string>& _log;
};

}  // namespace tidepool::engine::testing
