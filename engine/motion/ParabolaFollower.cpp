/*
 * Moves an object along a parabola by adding to a distance each frame and turning that distance
 * into a curve parameter, which keeps the speed even along the arc. FollowParabola takes a
 * snapshot of the arc, its length and its speed, and Update works from that snapshot, so a route
 * or speed changed in mid-flight waits for the next launch. Landing queries use the snapshot
 * during a flight and the current route otherwise. The guide is independent of the flight and
 * samples the current route whenever it refreshes.
 */
#include "engine/motion/ParabolaFollower.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/math/Mathf.h"

namespace tidepool::engine {
namespace {
constexpr float kShortestDuration = 1e-4f;
}  // namespace

void ParabolaFollower::SetRoute(Vector3 start, Vector3 middle, Vector3 end) {
    _points[0] = start;
    _points[1] = middle;
    _points[2] = end;
    _routeByTransforms = false;
}

void ParabolaFollower::SetRoute(Transform& start, Transform& middle, Transform& end) {
    _pointTransforms[0] = start;
    _pointTransforms[1] = middle;
    _pointTransforms[2] = end;
    // Where a route point stays should its object be destroyed.
    _points[0] = start.Position();
    _points[1] = middle.Position();
    _points[2] = end.Position();
    _routeByTransforms = true;
}

Parabola ParabolaFollower::Route() const {
    if (!_routeByTransforms) return Parabola(_points[0], _points[1], _points[2]);
    Vector3 at[3];
    for (int i = 0; i < 3; ++i) {
        const Transform* t = _pointTransforms[i].get();
        at[i] = t ? t->Position() : _points[i];
    }
    return Parabola(at[0], at[1], at[2]);
}

void ParabolaFollower::SetSpeed(float unitsPerSecond) {
    _speed = std::max(0.f, unitsPerSecond);
    _timing = Timing::Speed;
}

void ParabolaFollower::SetDuration(float seconds) {
    // The lower bound keeps the division in SpeedOn finite.
    _duration = std::max(seconds, kShortestDuration);
    _timing = Timing::Duration;
}

float ParabolaFollower::SpeedOn(const Parabola& arc) const {
    // With a set duration the speed follows from the arc: 12 units in 3 seconds gives 4 units a
    // second.
    return _timing == Timing::Speed ? _speed : arc.Length() / _duration;
}

void ParabolaFollower::FollowParabola() {
    _flight = Route();
    _flightLength = _flight.Length();
    _flightSpeed = SpeedOn(_flight);
    _distance = 0.f;
    _t = 0.f;
    _completed = false;
    _following = true;
    transform().SetPosition(_flight.Start());
}

void ParabolaFollower::Update() {
    const float deltaTime = world().Time().DeltaTime();
    if (!_following || deltaTime <= 0.f) return;
    _distance += _flightSpeed * deltaTime;
    // _completed limits this to the first crossing, so a flight that continues past the end does
    // not raise the event again.
    const bool reachesEnd = !_completed && _distance >= _flightLength;
    if (reachesEnd && !_continuePastEnd) {
        // Overshoot is dropped: at length 10, a distance of 10.3 becomes 10, and the object stops
        // at the end point itself.
        _distance = _flightLength;
        _t = 1.f;
        _following = false;
    } else {
        // The previous parameter is a close first guess, since the distance grows only a little
        // each frame.
        _t = _flight.ParameterAtDistance(_distance, _t);
    }
    transform().SetPosition(_flight.PointAt(_t));
    if (reachesEnd) {
        _completed = true;
        // Raised last, once position and flags are settled, so a handler may call FollowParabola
        // and its new flight is not overwritten here.
        Completed.Raise();
    }
}

float ParabolaFollower::ElapsedTime() const {
    return _flightSpeed > 0.f ? _distance / _flightSpeed : 0.f;
}

float ParabolaFollower::Progress() const {
    // A zero length, as before the first launch, counts as finished and avoids dividing by zero.
    return _flightLength > 0.f ? _distance / _flightLength : 1.f;
}

Vector3 ParabolaFollower::Velocity() const {
    if (!_following) return Vec3::zero;
    // The derivative's length varies along the curve, so only its direction is used.
    return Vec3::Normalized(_flight.DerivativeAt(_t)) * _flightSpeed;
}

std::optional<Vector3> ParabolaFollower::LandingPoint(float height) const {
    const Parabola arc = _following ? _flight : Route();
    if (const auto t = arc.ParameterAtHeight(height)) return arc.PointAt(*t);
    return std::nullopt;
}

std::optional<float> ParabolaFollower::LandingTime(float height) const {
    const Parabola arc = _following ? _flight : Route();
    const auto t = arc.ParameterAtHeight(height);
    const float speed = _following ? _flightSpeed : SpeedOn(arc);
    if (!t || speed <= 0.f) return std::nullopt;
    return arc.ArcLength(0.f, *t) / speed;
}

void ParabolaFollower::SetDotCount(int count) {
    _dotCount = std::max(0, count);
    RebuildDots();
}

void ParabolaFollower::SetDotTemplate(std::string prefabName) {
    _dotTemplate = std::move(prefabName);
    RebuildDots();
}

void ParabolaFollower::RebuildDots() {
    for (const Ref<GameObject>& dot : _dots) {
        if (!dot) continue;
        dot->SetActive(false);  // destruction waits for the end of the frame
        world().Destroy(*dot);
    }
    _dots.clear();
    if (!_dotTemplate.empty()) {
        for (int i = 0; i < _dotCount; ++i) {
            GameObject* dot = world().Instantiate(_dotTemplate, &transform());
            // _dots may then hold fewer entries than _dotCount, which RefreshGuide allows for.
            if (!dot) break;  // unknown template: Instantiate has logged it
            dot->SetActive(_guideVisible);
            _dots.emplace_back(dot);
        }
    }
    if (_guideVisible) RefreshGuide();
}

void ParabolaFollower::SetGuideVisible(bool visible) {
    _guideVisible = visible;
    for (const Ref<GameObject>& dot : _dots)
        if (dot) dot->SetActive(visible);
    if (visible) RefreshGuide();
}

void ParabolaFollower::RefreshGuide() {
    const Parabola arc = Route();
    const float length = arc.Length();
    _guidePoints.resize(static_cast<size_t>(_dotCount));
    float t = 0.f;
    for (int i = 0; i < _dotCount; ++i) {
        // Five dots get shares 0, 0.25, 0.5, 0.75 and 1; a single dot sits at the start, avoiding
        // a division by zero.
        const float share = _dotCount > 1 ? static_cast<float>(i) / static_cast<float>(_dotCount - 1) : 0.f;
        t = arc.ParameterAtDistance(share * length, t);
        _guidePoints[static_cast<size_t>(i)] = arc.PointAt(t);
    }
    // Both sizes are checked because _dots is empty without a template, while the points are still
    // computed.
    for (size_t i = 0; i < _dots.size() && i < _guidePoints.size(); ++i)
        if (GameObject* dot = _dots[i].get()) dot->transform().SetPosition(_guidePoints[i]);
}

void ParabolaFollower::LateUpdate() {
    if (_guideVisible) RefreshGuide();
}

}  // namespace tidepool::engine
