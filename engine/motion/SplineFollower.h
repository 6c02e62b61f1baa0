#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/motion/Spline.h"

namespace tidepool::engine {

// Moves its object along a Spline in game time, so a time scale of 0 freezes it. The object is put on the
// curve at the current percent when the follower starts, whenever the percent or the spline is set, and
// every frame while following; while not following (or with an empty spline) the follower leaves the
// Transform alone.
//
// Speed mode moves FollowSpeed() units a second along the curve; time mode crosses the whole curve in
// FollowDuration() seconds. At an end the wrap mode decides: Stop stays there (still following, so
// reversing the direction moves off again), Loop jumps to the other end, PingPong turns round. Distance
// left over in the frame carries on past the wrap, so the speed stays even. EndReached is raised each time
// the follower arrives at percent 1, BeginningReached each time at percent 0, after the object was placed.
class SplineFollower final : public Behaviour {
public:
    enum class FollowMode { Speed, Time };
    enum class WrapMode { Stop, Loop, PingPong };
    enum class Direction { Forward, Backward };

    const Spline& GetSpline() const { return _spline; }
    // Keeps the percent, so the object lands at the same fraction of the new curve.
    void SetSpline(Spline spline);

    FollowMode Mode() const { return _mode; }
    void SetFollowMode(FollowMode mode) { _mode = mode; }
    float FollowSpeed() const { return _speed; }
    void SetFollowSpeed(float unitsPerSecond) { _speed = unitsPerSecond < 0.f ? 0.f : unitsPerSecond; }
    float FollowDuration() const { return _duration; }
    // A duration of 0 or less crosses the curve in one frame.
    void SetFollowDuration(float seconds) { _duration = seconds; }

    bool IsFollowing() const { return _following; }
    void SetFollow(bool follow) { _following = follow; }
    Direction GetDirection() const { return _direction; }
    void SetDirection(Direction direction) { _direction = direction; }
    WrapMode Wrap() const { return _wrap; }
    void SetWrapMode(WrapMode wrap) { _wrap = wrap; }

    double Percent() const { return _percent; }
    // Clamped to 0..1; moves the object there at once.
    void SetPercent(double percent);

    // Turns the object to face its direction of travel along the curve, with up as the up hint.
    bool AppliesRotation() const { return _applyRotation; }
    void SetApplyRotation(bool apply, Vector3 up = Vec3::up) {
        _applyRotation = apply;
        _up = up;
    }

    Event<> EndReached;
    Event<> BeginningReached;

protected:
    void Start() override;
    void Update() override;

private:
    void Place();

    Spline _spline;
    FollowMode _mode = FollowMode::Speed;
    WrapMode _wrap = WrapMode::Stop;
    Direction _direction = Direction::Forward;
    float _speed = 1.f;
    float _duration = 1.f;
    bool _following = false;
    bool _applyRotation = false;
    Vector3 _up = Vec3::up;
    double _percent = 0.0;
};

}  // namespace tidepool::engine
