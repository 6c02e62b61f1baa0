/*
 * Turns the presses, moves and releases recorded during an Input phase into the list of touches
 * that polling code reads. The Record calls only update a track per pointer and the mouse
 * position. EndFrame then compares each track with the touch shown last frame, gives it a phase
 * and swaps the new list in. The button queries read finger 0 from that list, so a recorded press
 * reaches them only after EndFrame.
 */
#include "engine/input/Input.h"

#include <stdexcept>
#include <string>

#include "engine/core/World.h"
#include "engine/input/EventSystem.h"

namespace tidepool::engine {

const Input& Input::Of(World& world) {
    return world.System<EventSystem>().Polling();
}

const Touch& Input::GetTouch(int index) const {
    if (index < 0 || index >= TouchCount())
        throw std::out_of_range("GetTouch(" + std::to_string(index) + ") with " +
                                std::to_string(TouchCount()) + " touches");
    return _touches[static_cast<size_t>(index)];
}

const Touch* Input::FindTouch(int fingerId) const {
    for (const Touch& touch : _touches)
        if (touch.fingerId == fingerId) return &touch;
    return nullptr;
}

const Touch* Input::MouseTouch(int button) const {
    return button == 0 ? FindTouch(0) : nullptr;
}

bool Input::GetMouseButtonDown(int button) const {
    const Touch* touch = MouseTouch(button);
    return touch && touch->phase == TouchPhase::Began;
}

bool Input::GetMouseButton(int button) const {
    const Touch* touch = MouseTouch(button);
    return touch && touch->phase != TouchPhase::Ended && touch->phase != TouchPhase::Canceled;
}

bool Input::GetMouseButtonUp(int button) const {
    const Touch* touch = MouseTouch(button);
    return touch && (touch->phase == TouchPhase::Ended || touch->phase == TouchPhase::Canceled);
}

Vector3 Input::MousePosition() const {
    const Touch* touch = FindTouch(0);
    const Vector2 p = touch ? touch->position : _mousePosition;
    return {p.x, p.y, 0};
}

Input::Track* Input::FindTrack(int pointerId) {
    for (Track& track : _tracks)
        if (track.id == pointerId) return &track;
    return nullptr;
}

void Input::RecordDown(int pointerId, Vector2 position) {
    Track* track = FindTrack(pointerId);
    if (!track) {
        _tracks.push_back(Track{});
        // Taken after push_back, which may move the tracks.
        track = &_tracks.back();
        track->id = pointerId;
    }
    // If pressed is still set, an earlier press of this frame has not been shown yet and its start
    // is kept: down at (5, 5), up, down at (9, 9) leaves pressPosition at (5, 5).
    if (!track->pressed) track->pressPosition = position;
    track->down = true;
    track->pressed = true;
    track->position = position;
    if (pointerId == 0) _mousePosition = position;
}

void Input::RecordMove(int pointerId, Vector2 position) {
    // A released track stays in the list until EndFrame, so the down test stops a late move from
    // changing it.
    if (Track* track = FindTrack(pointerId); track && track->down) track->position = position;
    if (pointerId == 0) _mousePosition = position;
}

void Input::RecordUp(int pointerId, Vector2 position, bool canceled) {
    if (pointerId == 0) _mousePosition = position;
    Track* track = FindTrack(pointerId);
    if (!track || !track->down) return;
    track->down = false;
    track->released = true;
    track->canceled = canceled;
    track->position = position;
    track->releasePosition = position;
}

void Input::EndFrame() {
    _nextTouches.clear();
    for (Track& track : _tracks) {
        const Touch* previous = FindTouch(track.id);
        if (previous && (previous->phase == TouchPhase::Ended || previous->phase == TouchPhase::Canceled))
            previous = nullptr;  // that touch is over; a press since then is a new touch

        Touch touch;
        touch.fingerId = track.id;
        bool shows = true;
        if (previous) {
            // A release comes before a new press: held, up and down again within one frame shows
            // the end now. The track stays because down is set, and the next call finds the old
            // touch over and shows Began.
            if (track.endNextFrame || track.released) {
                touch.position = track.releasePosition;
                touch.phase = track.canceled ? TouchPhase::Canceled : TouchPhase::Ended;
            } else {
                touch.position = track.position;
                touch.phase =
                    touch.position == previous->position ? TouchPhase::Stationary : TouchPhase::Moved;
            }
            touch.deltaPosition = touch.position - previous->position;
            track.endNextFrame = false;
        } else if (track.down) {
            touch.position = track.position;
            touch.phase = TouchPhase::Began;
            track.endNextFrame = false;
        } else if (track.pressed) {
            // Down and up both came since the last frame, so the start shows now and endNextFrame
            // brings the end in the next call.
            touch.position = track.pressPosition;
            touch.phase = TouchPhase::Began;
            track.endNextFrame = true;
        } else {
            shows = false;
            track.endNextFrame = false;
        }
        if (shows) _nextTouches.push_back(touch);
        track.pressed = false;
        track.released = false;
    }
    // Must follow the loop, which settles endNextFrame; a track with an end still to show has to
    // survive.
    std::erase_if(_tracks, [](const Track& t) { return !t.down && !t.endNextFrame; });
    // FindTouch reads _touches as last frame's list during the loop, so the swap comes last.
    // References from GetTouch should not be kept across it.
    _touches.swap(_nextTouches);
}

}  // namespace tidepool::engine
