#pragma once

#include <cstdint>
#include <vector>

#include "engine/math/Types.h"

namespace tidepool::engine {
class EventSystem;
}

namespace tidepool::render_gl {

// Turns a window's mouse and touch events into the engine's pointer events, in screen pixels with the origin
// at the bottom left. The left mouse button is pointer 0, the finger of a phone's first touch; each finger
// gets the smallest pointer id not held by another finger (nor by the mouse while its button is down), as
// touch ids on a phone count from 0. Kept free of SDL types so that tests can drive it.
class PointerInput {
public:
    enum class FingerPhase { Down, Move, Up };

    // The window's size in the units mouse positions come in (top-left origin), and its size in pixels.
    void SetWindowSize(engine::Vector2 windowSize, engine::Vector2 pixelSize);
    // Mouse positions are in window units with the origin at the top left.
    void MouseButton(bool down, engine::Vector2 windowPosition, engine::EventSystem& events);
    void MouseMove(engine::Vector2 windowPosition, engine::EventSystem& events);
    // Finger positions are normalised to the window, origin at the top left.
    void Finger(FingerPhase phase, int64_t fingerId, engine::Vector2 normalized, engine::EventSystem& events);
    // The window lost the focus: every held pointer is cancelled.
    void CancelAll(engine::EventSystem& events);

    // The centre of the window pixel under the point, in screen pixels.
    engine::Vector2 ToScreen(engine::Vector2 windowPosition) const;

private:
    struct HeldFinger {
        int64_t fingerId;
        int pointerId;
    };
    int PointerFor(int64_t fingerId) const;

    engine::Vector2 _windowSize{540, 960};
    engine::Vector2 _pixelSize{540, 960};
    bool _mouseDown = false;
    std::vector<HeldFinger> _fingers;
};

}  // namespace tidepool::render_gl
