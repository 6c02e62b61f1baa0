#include "engine/motion/Parabola.h"

#include <algorithm>
#include <cmath>

namespace tidepool::engine {
namespace {

double Dot(Vector3 u, Vector3 v) {
    return static_cast<double>(u.x) * v.x + static_cast<double>(u.y) * v.y + static_cast<double>(u.z) * v.z;
}

// An antiderivative of the speed |p'(t)| = sqrt(k2 t^2 + k1 t + k0), with k2 = 4 a.a, k1 = 4 a.b, k0 = b.b.
double SpeedIntegral(Vector3 a, Vector3 b, double t) {
    const double k2 = 4.0 * Dot(a, a);
    const double k1 = 4.0 * Dot(a, b);
    const double k0 = Dot(b, b);
    if (k2 < 1e-12) return std::sqrt(k0) * t;  // no curvature: a straight line at constant speed
    const double linear = 2.0 * k2 * t + k1;
    const double disc = 4.0 * k2 * k0 - k1 * k1;  // >= 0: |a|^2 |b|^2 >= (a.b)^2
    if (disc <= 1e-12 * std::max(k1 * k1, k2 * k0)) {
        // a and b parallel: motion along one line, slowing through zero at t0; speed = sqrt(k2) |t - t0|.
        const double x = t + k1 / (2.0 * k2);
        return std::sqrt(k2) * x * std::abs(x) * 0.5;
    }
    const double root = std::sqrt(std::max(0.0, (k2 * t + k1) * t + k0));
    const double scaled = 2.0 * std::sqrt(k2) * root;
    // scaled + linear, rewritten where linear < 0 to avoid cancellation (scaled^2 - linear^2 = disc).
    const double logArgument = linear >= 0.0 ? scaled + linear : disc / (scaled - linear);
    return linear * root / (4.0 * k2) + disc / (8.0 * k2 * std::sqrt(k2)) * std::log(logArgument);
}

}  // namespace

Parabola::Parabola(Vector3 start, Vector3 middle, Vector3 end) : _start(start), _middle(middle), _end(end) {
    float first = glm::length(Vector2{middle.x - start.x, middle.z - start.z});
    float second = glm::length(Vector2{end.x - middle.x, end.z - middle.z});
    if (first + second < 1e-5f) {  // straight up and down: share by the whole distance
        first = glm::distance(start, middle);
        second = glm::distance(middle, end);
    }
    _middleT = first + second > 1e-6f ? std::clamp(first / (first + second), 0.01f, 0.99f) : 0.5f;
    const float tm = _middleT;
    _c = start;
    _a = ((middle - start) - tm * (end - start)) / (tm * (tm - 1.f));
    _b = (end - start) - _a;
}

float Parabola::ArcLength(float t0, float t1) const {
    return static_cast<float>(SpeedIntegral(_a, _b, t1) - SpeedIntegral(_a, _b, t0));
}

float Parabola::ParameterAtDistance(float distance, float hint) const {
    if (distance <= 0.f) return 0.f;
    const double target = distance;
    auto lengthTo = [&](double t) { return SpeedIntegral(_a, _b, t) - SpeedIntegral(_a, _b, 0.0); };
    // Bracket the answer, then Newton steps (the derivative is the speed), bisecting when a step leaves the
    // bracket. The length grows monotonically with t, so this always converges.
    double lo = 0.0, hi = std::max(1.0, hint > 0.f ? 2.0 * hint : 1.0);
    for (int i = 0; i < 64 && lengthTo(hi) < target; ++i) {
        lo = hi;
        hi *= 2.0;
    }
    double t = hint > 0.f ? std::clamp(static_cast<double>(hint), lo, hi) : 0.5 * (lo + hi);
    const double tolerance = 1e-6 * std::max(1.0, target);
    for (int i = 0; i < 50; ++i) {
        const double error = lengthTo(t) - target;
        if (std::abs(error) < tolerance) break;
        (error > 0.0 ? hi : lo) = t;
        const double speed = glm::length(DerivativeAt(static_cast<float>(t)));
        double next = speed > 1e-9 ? t - error / speed : 0.5 * (lo + hi);
        if (next <= lo || next >= hi) next = 0.5 * (lo + hi);
        t = next;
    }
    return static_cast<float>(t);
}

std::optional<float> Parabola::ParameterAtHeight(float height) const {
    const double qa = _a.y, qb = _b.y, qc = static_cast<double>(_c.y) - height;
    double t;
    if (std::abs(qa) < 1e-9) {
        if (std::abs(qb) < 1e-9) return std::nullopt;
        t = -qc / qb;
    } else {
        const double disc = qb * qb - 4.0 * qa * qc;
        if (disc < 0.0) return std::nullopt;
        const double root = std::sqrt(disc);
        t = std::max((-qb - root) / (2.0 * qa), (-qb + root) / (2.0 * qa));
    }
    if (t < 0.0) return std::nullopt;
    return static_cast<float>(t);
}

std::optional<float> Parabola::BallisticFlightTime(float gravity) const {
    if (gravity <= 0.f || _a.y >= -1e-9f) return std::nullopt;
    // Height over flight time s = k t is start + b.y t + a.y t^2 = start + (b.y / k) s - g s^2 / 2.
    return std::sqrt(-2.f * _a.y / gravity);
}

std::optional<Vector3> Parabola::BallisticLaunchVelocity(float gravity) const {
    const std::optional<float> time = BallisticFlightTime(gravity);
    if (!time) return std::nullopt;
    const Vector3 across = _end - _start;
    return Vector3{across.x, _b.y, across.z} / *time;
}

Vector3 Parabola::LaunchVelocity(Vector3 from, Vector3 to, Vector3 gravity, float flightTime) {
    if (flightTime <= 0.f) return Vec3::zero;
    return (to - from) / flightTime - gravity * (0.5f * flightTime);
}

}  // namespace tidepool::engine
