/*
 * Advances a percent along a spline and puts the object's Transform at the matching point.
 * SetSpline(), SetPercent() and Start() go straight to Place(), while Update() turns elapsed time
 * into a fraction of the curve, walks it across any wraps, places the object and then raises the
 * events.
 */
#include "engine/motion/SplineFollower.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/math/Mathf.h"

namespace tidepool::engine {

void SplineFollower::SetSpline(Spline spline) {
    _spline = std::move(spline);
    // Before the start, placing is left to Start(), which uses the spline stored here.
    if (HasStarted()) Place();
}

void SplineFollower::SetPercent(double percent) {
    _percent = std::clamp(percent, 0.0, 1.0);
    Place();
}

void SplineFollower::Start() {
    Place();
}

void SplineFollower::Place() {
    if (_spline.Points().empty()) return;  // no course yet: leave the object where it was authored
    Transform& t = transform();
    t.SetPosition(_spline.Evaluate(_percent));
    if (_applyRotation) {
        const Vector3 tangent = _spline.Tangent(_percent);
        t.SetRotation(Quat::LookRotation(_direction == Direction::Forward ? tangent : -tangent, _up));
    }
}

void SplineFollower::Update() {
    const float deltaTime = world().Time().DeltaTime();
    if (!_following || deltaTime <= 0.f) return;
    double step;
    if (_mode == FollowMode::Time) {
        step = _duration > 0.f ? deltaTime / _duration : 1.0;
    } else {
        const float length = _spline.Length();
        step = length > 0.f ? _speed * deltaTime / length : 0.0;
    }
    if (step <= 0.0) return;

    // Walk the step, wrapping at the ends; count the arrivals to report once the object is in place.
    int ends = 0, beginnings = 0;
    double p = _percent;
    double left = step;
    // From percent 0.9 with a forward step of 0.25, 0.1 reaches the end and 0.15 is left: Loop
    // finishes at 0.15, PingPong at 0.85 heading backward, Stop at 1. A step equal to the room
    // counts as arriving.
    while (left > 0.0) {
        const bool forward = _direction == Direction::Forward;
        const double room = forward ? 1.0 - p : p;
        if (left < room) {
            p += forward ? left : -left;
            break;
        }
        const bool arrives = room > 0.0 || _wrap != WrapMode::Stop;  // standing at the end is no new arrival
        if (arrives) ++(forward ? ends : beginnings);
        p = forward ? 1.0 : 0.0;
        if (_wrap == WrapMode::Stop) break;
        left -= room;
        if (_wrap == WrapMode::Loop)
            p = forward ? 0.0 : 1.0;
        else
            _direction = forward ? Direction::Backward : Direction::Forward;
    }
    _percent = p;
    Place();
    // Percent and direction are already stored here, so a handler that changes them is not
    // overwritten by this walk.
    for (int i = 0; i < ends; ++i) EndReached.Raise();
    for (int i = 0; i < beginnings; ++i) BeginningReached.Raise();
}

}  // namespace tidepool::engine
