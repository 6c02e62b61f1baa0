#pragma once

#include <vector>

#include "engine/math/Types.h"

namespace tidepool::engine {

// A smooth curve through authored points (world space): Catmull-Rom, centripetal by default, which never
// makes cusps or loops where the points are unevenly spaced, or uniform; open or closed (the last point joins
// the first). Positions are addressed by percent, the fraction 0..1 of the curve's length, so that moving the
// percent at a steady rate moves at a steady speed. A curve of one point is that point; of none, the origin.
class Spline {
public:
    enum class Type { Centripetal, Uniform };

    Spline() = default;
    explicit Spline(std::vector<Vector3> points, bool closed = false, Type type = Type::Centripetal);

    const std::vector<Vector3>& Points() const { return _points; }
    bool Closed() const { return _closed; }
    Type CurveType() const { return _type; }
    float Length() const { return _cumulative.empty() ? 0.f : _cumulative.back(); }

    // Percents outside 0..1 are clamped.
    Vector3 Evaluate(double percent) const;
    // Unit direction of increasing percent.
    Vector3 Tangent(double percent) const;
    // The percent at which the curve passes authored point index (1 for a closed curve's return to point 0
    // is index Points().size()).
    double PercentOfPoint(size_t index) const;

private:
    // One span between two authored points as a cubic: p(u) = ((a u + b) u + c) u + d, u in 0..1.
    struct Segment {
        Vector3 a, b, c, d;
        Vector3 Position(float u) const { return ((a * u + b) * u + c) * u + d; }
        Vector3 Derivative(float u) const { return (a * (3.f * u) + b * 2.f) * u + c; }
    };
    struct Location {
        size_t segment;
        float u;
    };

    void Build();
    Location Locate(double percent) const;

    std::vector<Vector3> _points;
    bool _closed = false;
    Type _type = Type::Centripetal;
    std::vector<Segment> _segments;
    // Arc length at every sample: kSamplesPerSegment equal steps of u per segment, plus the end.
    std::vector<float> _cumulative;
};

}  // namespace tidepool::engine
