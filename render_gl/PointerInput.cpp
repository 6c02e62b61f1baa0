/*
 * Converts mouse and finger positions to screen pixels and forwards them as pointer events. It
 * remembers the held button and fingers, so that a finger keeps one pointer id from press to
 * release, and repeated or unmatched button changes are dropped.
 */
#include "render_gl/PointerInput.h"

#include <algorithm>

#include "engine/input/EventSystem.h"

namespace tidepool::render_gl {

using engine::Vector2;

void PointerInput::SetWindowSize(Vector2 windowSize, Vector2 pixelSize) {
    // At least 1 each way, so that an empty window cannot cause a division by zero in ToScreen.
    _windowSize = glm::max(windowSize, Vector2{1});
    _pixelSize = glm::max(pixelSize, Vector2{1});
}

Vector2 PointerInput::ToScreen(Vector2 windowPosition) const {
    const Vector2 scale = _pixelSize / _windowSize;
    // With a 540 x 960 window of 1080 x 1920 pixels, the top-left position (0, 0) becomes (1,
    // 1919).
    return {(windowPosition.x + 0.5f) * scale.x, (_windowSize.y - windowPosition.y - 0.5f) * scale.y};
}

void PointerInput::MouseButton(bool down, Vector2 windowPosition, engine::EventSystem& events) {
    if (down == _mouseDown) return;  // a second press without a release (focus games): nothing new
    _mouseDown = down;
    if (down)
        events.PointerDown(0, ToScreen(windowPosition));
    else
        events.PointerUp(0, ToScreen(windowPosition));
}

void PointerInput::MouseMove(Vector2 windowPosition, engine::EventSystem& events) {
    events.PointerMove(0, ToScreen(windowPosition));
}

int PointerInput::PointerFor(int64_t fingerId) const {
    for (const HeldFinger& held : _fingers)
        if (held.fingerId == fingerId) return held.pointerId;
    return -1;
}

void PointerInput::Finger(FingerPhase phase, int64_t fingerId, Vector2 normalized,
                          engine::EventSystem& events) {
    // Already a fraction of the window, so only the pixel size matters: (0.25, 0.25) on 1080 x
    // 1920 gives (270, 1440).
    const Vector2 screen{normalized.x * _pixelSize.x, (1.f - normalized.y) * _pixelSize.y};
    const int held = PointerFor(fingerId);
    switch (phase) {
        case FingerPhase::Down: {
            if (held >= 0) {
                events.PointerDown(held, screen);  // a repeated down restarts that finger's press
                return;
            }
            // With the mouse button down and a finger on 1, a new finger gets 2.
            int id = 0;
            const auto taken = [&](int candidate) {
                return (candidate == 0 && _mouseDown) ||
                       std::any_of(_fingers.begin(), _fingers.end(),
                                   [&](const HeldFinger& f) { return f.pointerId == candidate; });
            };
            while (taken(id)) ++id;
            _fingers.push_back({fingerId, id});
            events.PointerDown(id, screen);
            return;
        }
        case FingerPhase::Move:
            if (held >= 0) events.PointerMove(held, screen);
            return;
        case FingerPhase::Up:
            if (held < 0) return;
            events.PointerUp(held, screen);
            std::erase_if(_fingers, [&](const HeldFinger& f) { return f.fingerId == fingerId; });
            return;
    }
}

// Forgetting the held state also makes releases that arrive afterwards do nothing.
void PointerInput::CancelAll(engine::EventSystem& events) {
    if (_mouseDown) events.PointerCancel(0);
    _mouseDown = false;
    for (const HeldFinger& held : _fingers) events.PointerCancel(held.pointerId);
    _fingers.clear();
}

}  // namespace tidepool::render_gl
