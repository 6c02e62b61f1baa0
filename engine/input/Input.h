#pragma once

#include <vector>

#include "engine/math/Types.h"

namespace tidepool::engine {

class World;

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;
    Vector2 position{0};
    Vector2 deltaPosition{0};  // since the touch's previous frame; zero when it began
    TouchPhase phase = TouchPhase::Began;
};

// The pointers as polling code sees them, like the mainstream engine's Input class: every pressed pointer is
// a touch with a phase for the current frame, and pointer 0 doubles as the left mouse button (the window's
// mouse is the finger). The event system updates it at the end of its Input phase, so Update and later see
// the phases of the events dispatched this frame.
//
// Every press shows for at least one frame: a touch that begins and ends between two frames reads Began in
// that frame and Ended (with the release position) in the next. A pointer pressed again while its Ended frame
// is pending shows the new press one frame later; presses shorter than that are seen by the events only.
class Input {
public:
    // The world's event system's polling view (made on first use).
    static const Input& Of(World& world);

    int TouchCount() const { return static_cast<int>(_touches.size()); }
    // Touches in the order their pointers were first pressed. Throws std::out_of_range outside [0,
    // TouchCount()).
    const Touch& GetTouch(int index) const;

    // Only button 0 exists: pointer 0.
    bool GetMouseButtonDown(int button) const;  // pressed this frame
    bool GetMouseButton(int button) const;      // held, including the frame it was pressed in
    bool GetMouseButtonUp(int button) const;    // released this frame
    // Pointer 0's position in screen pixels (z = 0): its touch's position, otherwise its last reported
    // position.
    Vector3 MousePosition() const;

private:
    friend class EventSystem;

    struct Track {
        int id = 0;
        bool down = false;          // pressed right now
        bool pressed = false;       // went down since the last frame
        bool released = false;      // went up or was cancelled since the last frame
        bool canceled = false;      // the last release was a cancel
        bool endNextFrame = false;  // began and ended within one frame: the end shows in the next
        Vector2 position{0};
        Vector2 pressPosition{0};
        Vector2 releasePosition{0};
    };

    // Fed by the event system as it dispatches, then EndFrame once per Input phase.
    void RecordDown(int pointerId, Vector2 position);
    void RecordMove(int pointerId, Vector2 position);
    void RecordUp(int pointerId, Vector2 position, bool canceled);
    void EndFrame();

    Track* FindTrack(int pointerId);
    const Touch* FindTouch(int fingerId) const;
    const Touch* MouseTouch(int button) const;

    std::vector<Track> _tracks;
    std::vector<Touch> _touches;
    std::vector<Touch> _nextTouches;
    Vector2 _mousePosition{0};
};

}  // namespace tidepool::engine
