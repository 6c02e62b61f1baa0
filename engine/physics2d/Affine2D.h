#pragma once

#include <algorithm>
#include <cmath>

#include "engine/core/Transform.h"
#include "engine/math/Types.h"

namespace tidepool::engine {

// A 2D affine map (two columns and a translation). 2D physics lives in the x,y plane of the 3D world:
// colliders map their shape space into their body's space with one of these.
struct Affine2D {
    Vector2 column0{1, 0};
    Vector2 column1{0, 1};
    Vector2 translation{0, 0};

    Vector2 Apply(Vector2 p) const { return column0 * p.x + column1 * p.y + translation; }
    float Determinant() const { return column0.x * column1.y - column1.x * column0.y; }
    // How much a circle's radius grows: the longer of the two stretched axes, as the engine scales circles.
    float RadiusScale() const { return std::max(glm::length(column0), glm::length(column1)); }

    Affine2D Inverse() const {
        const float det = Determinant();
        Affine2D inv;
        inv.column0 = Vector2{column1.y, -column0.y} / det;
        inv.column1 = Vector2{-column1.x, column0.x} / det;
        inv.translation = -(inv.column0 * translation.x + inv.column1 * translation.y);
        return inv;
    }

    friend Affine2D operator*(const Affine2D& a, const Affine2D& b) {
        Affine2D r;
        r.column0 = a.column0 * b.column0.x + a.column1 * b.column0.y;
        r.column1 = a.column0 * b.column1.x + a.column1 * b.column1.y;
        r.translation = a.Apply(b.translation);
        return r;
    }

    // Float noise from writing a body's pose back to its transform must not look like a change of shape.
    bool NearlyEquals(const Affine2D& o, float tolerance = 1e-4f) const {
        const auto close = [tolerance](Vector2 x, Vector2 y) {
            return std::abs(x.x - y.x) <= tolerance && std::abs(x.y - y.y) <= tolerance;
        };
        return close(column0, o.column0) && close(column1, o.column1) && close(translation, o.translation);
    }

    // The x,y part of a local-to-world matrix (glm is column-major: m[column][row]).
    static Affine2D FromMatrix(const Matrix4x4& m) {
        return Affine2D{Vector2{m[0][0], m[0][1]}, Vector2{m[1][0], m[1][1]}, Vector2{m[3][0], m[3][1]}};
    }
    static Affine2D Rigid(Vector2 position, float radians) {
        const float c = std::cos(radians);
        const float s = std::sin(radians);
        return Affine2D{Vector2{c, s}, Vector2{-s, c}, position};
    }
    static Affine2D Translation(Vector2 t) { return Affine2D{Vector2{1, 0}, Vector2{0, 1}, t}; }
};

// The 2D pose of a transform: its world x,y and its rotation about Z (radians). A transform tilted about X
// or Y contributes the projection of its X axis, which is what a 2D body can follow.
struct Pose2D {
    Vector2 position{0};
    float angle = 0;

    static Pose2D Of(const Transform& t) {
        const Vector3 p = t.Position();
        const Vector3 xAxis = t.Rotation() * Vector3{1, 0, 0};
        return Pose2D{Vector2{p.x, p.y}, std::atan2(xAxis.y, xAxis.x)};
    }
    Affine2D ToAffine() const { return Affine2D::Rigid(position, angle); }
};

}  // namespace tidepool::engine
