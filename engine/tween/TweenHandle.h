#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "engine/math/Types.h"
#include "engine/tween/AnimationCurve.h"
#include "engine/tween/Ease.h"

namespace tidepool::engine {

class TweenPool;

// Names one running tween by its id. Ids are never reused, so a handle stays tied to its tween: once the
// tween has finished, been cancelled or lost its owner, the handle reads as not active and every operation on
// it does nothing (getters return 0). Cheap to copy; keep it as a member, never a pointer to the tween.
//
// The option setters are chainable: system.Move(go, to, 0.3f).SetEase(Ease::OutQuart).SetOnComplete(done).
// They are const because they change the tween, not the handle.
//
// Time model: a tween waits its delay, then starts (reads its from value off the transform unless one was
// given, calls on-start), then runs legs of Time() seconds. Passed() is the position along the leg in seconds
// measured from the from end; Direction() scales and signs the frame time added to it (1 forward, -1
// backward, 0 stopped). A leg ends when Passed() reaches the end it is heading for: the tween shows that
// end's value, reports it to on-update, and then either finishes (completion, then gone) or starts its next
// leg (completion first if SetOnCompleteOnRepeat). Ping-pong legs flip the direction.
class TweenHandle {
public:
    TweenHandle() = default;

    uint64_t Id() const { return _id; }
    bool IsActive() const;
    explicit operator bool() const { return IsActive(); }
    friend bool operator==(const TweenHandle& a, const TweenHandle& b) { return a._id == b._id; }

    // --- Options ---
    const TweenHandle& SetEase(Ease ease) const;
    // A custom ease: the curve maps the leg's progress (0..1) to the eased fraction.
    const TweenHandle& SetEase(AnimationCurve curve) const;
    // Seconds to wait before the start, in the tween's own clock (game or unscaled). Only before the start.
    const TweenHandle& SetDelay(float seconds) const;
    // Plays count times in all, each time from the start again; count <= 0 repeats forever.
    const TweenHandle& SetLoopClamp(int count = 0) const;
    // There and back count times; count <= 0 forever.
    const TweenHandle& SetLoopPingPong(int count = 0) const;
    // Calls the completion at the end of every leg, not only the last.
    const TweenHandle& SetOnCompleteOnRepeat(bool onEveryRepeat) const;
    // Runs on unscaled time: goes on while the time scale is 0.
    const TweenHandle& SetIgnoreTimeScale(bool ignore = true) const;
    const TweenHandle& SetOnStart(std::function<void()> action) const;
    // Called every frame the tween runs, after the value has been applied, even in a frame whose clock stood
    // still (time scale 0). The overload must match the tween's value: float for single-axis moves and
    // scales, rotations about an axis, float values, timers and delayed calls (progress 0..1); Vector2,
    // Vector3 or Color for the tweens of that value. The no-argument form fits every tween. A mismatch is
    // logged and ignored.
    const TweenHandle& SetOnUpdate(std::function<void()> action) const;
    const TweenHandle& SetOnUpdate(std::function<void(float)> action) const;
    const TweenHandle& SetOnUpdate(std::function<void(Vector2)> action) const;
    const TweenHandle& SetOnUpdate(std::function<void(Vector3)> action) const;
    const TweenHandle& SetOnUpdate(std::function<void(Color)> action) const;
    const TweenHandle& SetOnComplete(std::function<void()> action) const;
    // Runs action after the completion already set (an empty action changes nothing).
    const TweenHandle& AddOnComplete(std::function<void()> action) const;
    // Replaces the from value (the value type must match, as for SetOnUpdate). Before the start it also
    // stops the from value being read off the transform.
    const TweenHandle& SetFrom(float from) const;
    const TweenHandle& SetFrom(Vector2 from) const;
    const TweenHandle& SetFrom(Vector3 from) const;
    const TweenHandle& SetFrom(Color from) const;
    const TweenHandle& SetTo(float to) const;
    const TweenHandle& SetTo(Vector2 to) const;
    const TweenHandle& SetTo(Vector3 to) const;
    const TweenHandle& SetTo(Color to) const;
    // The axis of a rotation about an axis (normalised; a zero axis rotates nothing).
    const TweenHandle& SetAxis(Vector3 axis) const;
    // Removes the on-start action and hands it back, so a caller can run it before a delay begins.
    std::function<void()> TakeOnStart() const;

    // --- Control ---
    // Stops the tween where it is. With callOnComplete its completion runs, exactly once (a cancel from inside
    // that completion does not run it again); the value is not moved to the end. A tween whose owner is gone
    // is dropped without its completion either way.
    void Cancel(bool callOnComplete = false) const;
    float Direction() const;
    void SetDirection(float direction) const;
    // Direction 0, remembering the direction; Resume restores it. The tween stays alive meanwhile.
    void Pause() const;
    void Resume() const;
    bool IsPaused() const;
    // Seconds along the current leg (see the time model above); SetPassed clamps to [0, Time()].
    float Passed() const;
    void SetPassed(float seconds) const;
    // The leg's duration. SetTime keeps Passed(): a wrapper that wants to keep the completed fraction sets
    // Passed() / Time() * t first.
    float Time() const;
    void SetTime(float seconds) const;
    float DelayLeft() const;

private:
    friend class TweenPool;
    TweenHandle(std::weak_ptr<TweenPool> pool, uint32_t slot, uint64_t id)
        : _pool(std::move(pool)), _slot(slot), _id(id) {}

    template <class F>
    void With(F&& change) const;
    template <class T>
    const TweenHandle& SetValue(T value, bool from) const;
    template <class T>
    const TweenHandle& SetUpdate(std::function<void(T)> action) const;

    std::weak_ptr<TweenPool> _pool;
    uint32_t _slot = 0;
    uint64_t _id = 0;
};

}  // namespace tidepool::engine
