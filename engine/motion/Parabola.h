#pragma once

#include <optional>

#include "engine/math/Types.h"

namespace tidepool::engine {

// The parabola through a start, a middle and an end point: p(t) = a t^2 + b t + c with p(0) = start,
// p(1) = end and p(tm) = middle, where tm is the middle's share of the horizontal distance travelled (of the
// whole distance for a throw straight up). When the three points lie in one vertical plane, as a throw's do,
// the curve is exactly the flight of a thrown body: straight and even across the ground, a parabola in
// height. A middle point off that plane tilts the curve's plane to pass through it. Beyond t = 1 the curve
// goes on, which is where a throw carries on past its end point. Lengths and times are computed in closed
// form.
class Parabola {
public:
    Parabola() = default;
    Parabola(Vector3 start, Vector3 middle, Vector3 end);

    Vector3 Start() const { return _start; }
    Vector3 Middle() const { return _middle; }
    Vector3 End() const { return _end; }
    // Where the middle point lies, in 0..1 (kept 0.01 from either end so the curve stays well defined).
    float MiddleParameter() const { return _middleT; }

    Vector3 PointAt(float t) const { return (_a * t + _b) * t + _c; }
    // dp/dt.
    Vector3 DerivativeAt(float t) const { return _a * (2.f * t) + _b; }
    // Length along the curve between two parameters (negative when t1 < t0).
    float ArcLength(float t0, float t1) const;
    float Length() const { return ArcLength(0.f, 1.f); }
    // The parameter at this distance along the curve from the start (beyond Length() past the end). hint, a
    // nearby parameter, speeds up a caller stepping along the curve.
    float ParameterAtDistance(float distance, float hint = -1.f) const;
    // The last parameter at or after 0 at which the curve is at this height: where a throw lands on a floor
    // at that height. Empty when it never gets there.
    std::optional<float> ParameterAtHeight(float height) const;

    // The velocity a body under gravity (this many units/s^2 downwards) must be launched with from the start
    // to fly this arc to the end's place: the arc's height profile exactly, the end's horizontal position
    // exactly. Empty unless the arc opens downwards and gravity is positive.
    std::optional<Vector3> BallisticLaunchVelocity(float gravity) const;
    // That body's flight time from the start to the end.
    std::optional<float> BallisticFlightTime(float gravity) const;

    // The launch velocity that carries a body under gravity (a vector, e.g. (0, -9.81, 0)) from one point to
    // another in the given time.
    static Vector3 LaunchVelocity(Vector3 from, Vector3 to, Vector3 gravity, float flightTime);

private:
    Vector3 _start{0}, _middle{0}, _end{0};
    float _middleT = 0.5f;
    Vector3 _a{0}, _b{0}, _c{0};
};

}  // namespace tidepool::engine
