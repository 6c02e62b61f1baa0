#pragma once

#include "engine/math/Types.h"

namespace tidepool::engine {
class EventSystem;
class RectTransform;
}  // namespace tidepool::engine

namespace tidepool::bots {

// A bot's finger: a tap is a press now and the release one frame later, sent to the event system the way
// the window sends the mouse. One tap at a time; a tap asked for while one is under way is refused.
//
// A drag is a held press: Press starts it, MoveTo keeps it for one more frame and moves the finger there,
// Release lets go. A held press that nobody kept during a frame is released by the next Tick, so a bot
// that goes away mid-drag never leaves the finger down.
class BotPointer {
public:
    static constexpr int kPointerId = 0;

    explicit BotPointer(engine::EventSystem& events) : _events(events) {}

    // Call once a frame, before asking for taps: releases the press made in the previous frame.
    void Tick();
    // True when the press went out.
    bool Tap(engine::Vector2 screenPosition);
    // At the middle of a UI element's rect on the screen, only if a press there would reach the element (or
    // one of its children): nothing is tapped through a full-screen ad or a prompt that covers it.
    bool Tap(const engine::RectTransform& rect);
    bool Reaches(const engine::RectTransform& rect) const;
    bool IsPressing() const { return _pressing; }

    // Starts a held press; true when it went out.
    bool Press(engine::Vector2 screenPosition);
    // Keeps the held press and moves it; nothing without one.
    void MoveTo(engine::Vector2 screenPosition);
    // A carry in a straight line: keeps the held press frame/frames of the way from from to to (at to once
    // frame reaches frames) and says how far along that is, 0 to 1.
    float MoveAlong(engine::Vector2 from, engine::Vector2 to, int frame, int frames);
    // Lets go of the held press where the finger is.
    void Release();
    bool IsHolding() const { return _pressing && _holding; }
    engine::Vector2 Position() const { return _position; }

private:
    engine::EventSystem& _events;
    engine::Vector2 _position{0};
    bool _pressing = false;
    bool _holding = false;
    bool _keptThisFrame = false;
};

}  // namespace tidepool::bots
