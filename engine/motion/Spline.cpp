#include "engine/motion/Spline.h"

#include <algorithm>
#include <cmath>

#include "engine/math/Mathf.h"

namespace tidepool::engine {
namespace {

// Length-table steps per segment; within a step the position is found by Newton's method.
constexpr int kSamplesPerSegment = 32;

// Arc length of a segment between two parameters: 5-point Gauss-Legendre quadrature of the speed.
template <class Segment>
float SegmentLength(const Segment& segment, float u0, float u1) {
    static constexpr float kNodes[5] = {0.f, -0.5384693101f, 0.5384693101f, -0.9061798459f, 0.9061798459f};
    static constexpr float kWeights[5] = {0.5688888889f, 0.4786286705f, 0.4786286705f, 0.2369268851f,
                                          0.2369268851f};
    const float half = 0.5f * (u1 - u0), mid = 0.5f * (u0 + u1);
    float sum = 0.f;
    for (int i = 0; i < 5; ++i) sum += kWeights[i] * glm::length(segment.Derivative(mid + half * kNodes[i]));
    return sum * half;
}

}  // namespace

Spline::Spline(std::vector<Vector3> points, bool closed, Type type)
    : _points(std::move(points)), _closed(closed), _type(type) {
    Build();
}

void Spline::Build() {
    const size_t n = _points.size();
    if (n < 2) return;
    const size_t segments = _closed ? n : n - 1;
    // The neighbours of the ends of an open curve are mirrored, so the curve leaves its ends straight.
    auto point = [&](long i) -> Vector3 {
        const long count = static_cast<long>(n);
        if (_closed) return _points[static_cast<size_t>(((i % count) + count) % count)];
        if (i < 0) return 2.f * _points[0] - _points[1];
        if (i >= count) return 2.f * _points[n - 1] - _points[n - 2];
        return _points[static_cast<size_t>(i)];
    };
    const float alpha = _type == Type::Centripetal ? 0.5f : 0.f;
    _segments.reserve(segments);
    for (size_t s = 0; s < segments; ++s) {
        const long i = static_cast<long>(s);
        const Vector3 p0 = point(i - 1), p1 = point(i), p2 = point(i + 1), p3 = point(i + 2);
        if (glm::distance(p1, p2) < 1e-6f) {  // a repeated point: the curve rests there
            _segments.push_back({Vec3::zero, Vec3::zero, Vec3::zero, p1});
            continue;
        }
        // Knot intervals |p(k+1) - p(k)|^alpha; a coincident neighbour falls back to the middle interval.
        const float d1 = std::pow(glm::distance(p1, p2), alpha);
        float d0 = std::pow(glm::distance(p0, p1), alpha);
        if (d0 < 1e-6f) d0 = d1;
        float d2 = std::pow(glm::distance(p2, p3), alpha);
        if (d2 < 1e-6f) d2 = d1;
        // The Catmull-Rom span as a cubic Hermite with the non-uniform tangents, scaled to u in 0..1.
        const Vector3 m1 = ((p1 - p0) / d0 - (p2 - p0) / (d0 + d1) + (p2 - p1) / d1) * d1;
        const Vector3 m2 = ((p2 - p1) / d1 - (p3 - p1) / (d1 + d2) + (p3 - p2) / d2) * d1;
        _segments.push_back({2.f * p1 - 2.f * p2 + m1 + m2, -3.f * p1 + 3.f * p2 - 2.f * m1 - m2, m1, p1});
    }
    _cumulative.reserve(segments * kSamplesPerSegment + 1);
    _cumulative.push_back(0.f);
    for (const Segment& segment : _segments)
        for (int k = 0; k < kSamplesPerSegment; ++k)
            _cumulative.push_back(_cumulative.back() +
                                  SegmentLength(segment, static_cast<float>(k) / kSamplesPerSegment,
                                                static_cast<float>(k + 1) / kSamplesPerSegment));
}

Spline::Location Spline::Locate(double percent) const {
    const float distance = static_cast<float>(std::clamp(percent, 0.0, 1.0)) * Length();
    // The last sample at or before the distance, then linear within that sample step.
    auto it = std::upper_bound(_cumulative.begin(), _cumulative.end(), distance);
    size_t sample = static_cast<size_t>(std::max<std::ptrdiff_t>(it - _cumulative.begin() - 1, 0));
    sample = std::min(sample, _cumulative.size() - 2);
    const float step = _cumulative[sample + 1] - _cumulative[sample];
    const float within = step > 0.f ? Mathf::Clamp01((distance - _cumulative[sample]) / step) : 0.f;
    const size_t segment = sample / kSamplesPerSegment;
    const float u0 = static_cast<float>(sample % kSamplesPerSegment) / kSamplesPerSegment;
    const float u1 = u0 + 1.f / kSamplesPerSegment;
    float u = u0 + within / kSamplesPerSegment;
    // Two Newton steps on the length within the step take the speed error far below a percent.
    const float wanted = distance - _cumulative[sample];
    for (int i = 0; i < 2 && step > 0.f; ++i) {
        const float speed = glm::length(_segments[segment].Derivative(u));
        if (speed <= 0.f) break;
        u = std::clamp(u - (SegmentLength(_segments[segment], u0, u) - wanted) / speed, u0, u1);
    }
    return {segment, u};
}

Vector3 Spline::Evaluate(double percent) const {
    if (_segments.empty()) return _points.empty() ? Vec3::zero : _points.front();
    const Location at = Locate(percent);
    return _segments[at.segment].Position(at.u);
}

Vector3 Spline::Tangent(double percent) const {
    if (_segments.empty()) return Vec3::forward;
    const Location at = Locate(percent);
    const Segment& segment = _segments[at.segment];
    const Vector3 direction = Vec3::Normalized(segment.Derivative(at.u));
    if (direction != Vec3::zero) return direction;
    const Vector3 chord = Vec3::Normalized(segment.Position(1.f) - segment.d);
    return chord != Vec3::zero ? chord : Vec3::forward;
}

double Spline::PercentOfPoint(size_t index) const {
    if (_segments.empty() || Length() <= 0.f) return 0.0;
    const size_t sample = std::min(index, _segments.size()) * kSamplesPerSegment;
    return static_cast<double>(_cumulative[sample]) / Length();
}

}  // namespace tidepool::engine
