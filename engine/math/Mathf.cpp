/*
 * Scalar, vector and rotation helpers, free functions that keep no state of their own. SmoothDamp
 * hands its state to the caller instead: the velocity it writes must come back in the next call.
 * Angles are degrees at the interface and radians towards glm. Blends clamp t to 0 to 1 unless
 * named otherwise.
 */
#include "engine/math/Mathf.h"

#include <algorithm>
#include <cmath>

#include <glm/gtx/norm.hpp>

namespace tidepool::engine::Mathf {

float Clamp(float value, float min, float max) { return value < min ? min : (value > max ? max : value); }
int Clamp(int value, int min, int max) { return value < min ? min : (value > max ? max : value); }
float Clamp01(float value) { return Clamp(value, 0.f, 1.f); }
float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }

float InverseLerp(float a, float b, float value) {
    // Equal ends would divide by zero. Reversed ends work: from 10 to 0, the value 4 gives 0.6.
    if (a == b) return 0.f;
    return Clamp01((value - a) / (b - a));
}

float MoveTowards(float current, float target, float maxDelta) {
    // Returning the target itself prevents overshoot; a negative maxDelta fails this test and
    // moves away from the target.
    if (std::fabs(target - current) <= maxDelta) return target;
    return current + Sign(target - current) * maxDelta;
}

// floor makes negative input wrap upwards: Repeat(-1, 5) is -1 + 5 = 4. The clamp catches
// rounding, and length must not be zero.
float Repeat(float t, float length) { return Clamp(t - std::floor(t / length) * length, 0.f, length); }

float PingPong(float t, float length) {
    // Folds a double-length cycle in half: PingPong(7, 5) gives 5 - |7 - 5| = 3.
    t = Repeat(t, length * 2.f);
    return length - std::fabs(t - length);
}

float DeltaAngle(float current, float target) {
    // Takes the short way round: 350 to 10 gives 20, and 10 to 350 gives 340, then -20. A half
    // turn stays +180.
    float delta = Repeat(target - current, 360.f);
    if (delta > 180.f) delta -= 360.f;
    return delta;
}

float LerpAngle(float a, float b, float t) { return a + DeltaAngle(a, b) * Clamp01(t); }

float Sign(float f) { return f >= 0.f ? 1.f : -1.f; }

bool Approximately(float a, float b) {
    // The tolerance grows with the larger value, about 0.001 at 1000; the Epsilon term takes over
    // near zero.
    return std::fabs(b - a) < std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), Epsilon * 8.f);
}

float SmoothDamp(float current, float target, float& currentVelocity, float smoothTime, float maxSpeed,
                 float deltaTime) {
    // Keeps omega finite when smoothTime is zero or negative.
    smoothTime = std::max(0.0001f, smoothTime);
    const float omega = 2.f / smoothTime;
    const float x = omega * deltaTime;
    // Approximates e to the power -x: x = 1 gives 1 / 2.715, about 0.368.
    const float exp = 1.f / (1.f + x + 0.48f * x * x + 0.235f * x * x * x);
    const float originalTo = target;
    const float maxChange = maxSpeed * smoothTime;
    // Limits speed by pulling the target closer for this step, which is why originalTo keeps the
    // real one.
    const float change = Clamp(current - target, -maxChange, maxChange);
    target = current - change;
    const float temp = (currentVelocity + omega * change) * deltaTime;
    currentVelocity = (currentVelocity - omega * temp) * exp;
    float output = target + (change + temp) * exp;
    // Never overshoot the real target.
    if ((originalTo - current > 0.f) == (output > originalTo)) {
        output = originalTo;
        currentVelocity = deltaTime > 0.f ? (output - originalTo) / deltaTime : 0.f;
    }
    return output;
}

}  // namespace tidepool::engine::Mathf

namespace tidepool::engine::Vec3 {

Vector3 Lerp(Vector3 a, Vector3 b, float t) { return a + (b - a) * Mathf::Clamp01(t); }
Vector3 LerpUnclamped(Vector3 a, Vector3 b, float t) { return a + (b - a) * t; }

Vector3 MoveTowards(Vector3 current, Vector3 target, float maxDistanceDelta) {
    const Vector3 toTarget = target - current;
    const float sqDist = glm::length2(toTarget);
    // The zero test must come first, since the step below divides by the distance.
    if (sqDist == 0.f || (maxDistanceDelta >= 0.f && sqDist <= maxDistanceDelta * maxDistanceDelta))
        return target;
    return current + toTarget / std::sqrt(sqDist) * maxDistanceDelta;
}

Vector3 SmoothDamp(Vector3 current, Vector3 target, Vector3& currentVelocity, float smoothTime, float maxSpeed,
                   float deltaTime) {
    smoothTime = std::max(0.0001f, smoothTime);
    const float omega = 2.f / smoothTime;
    const float x = omega * deltaTime;
    const float exp = 1.f / (1.f + x + 0.48f * x * x + 0.235f * x * x * x);
    Vector3 change = current - target;
    const Vector3 originalTo = target;
    const float maxChange = maxSpeed * smoothTime;
    const float sqMag = glm::length2(change);
    // Shortens the whole vector, so the direction is kept.
    if (sqMag > maxChange * maxChange) change = change / std::sqrt(sqMag) * maxChange;
    target = current - change;
    const Vector3 temp = (currentVelocity + omega * change) * deltaTime;
    currentVelocity = (currentVelocity - omega * temp) * exp;
    Vector3 output = target + (change + temp) * exp;
    // Positive when the output lies past the target in the direction of travel.
    if (glm::dot(originalTo - current, output - originalTo) > 0.f) {
        output = originalTo;
        currentVelocity = deltaTime > 0.f ? (output - originalTo) / deltaTime : Vector3{0};
    }
    return output;
}

Vector3 Normalized(Vector3 v) {
    const float mag = glm::length(v);
    // Shorter vectors count as having no direction; the rotation code tests for this exact zero.
    return mag > 1e-5f ? v / mag : Vector3{0};
}

float Distance(Vector3 a, Vector3 b) { return glm::length(a - b); }
float Magnitude(Vector3 v) { return glm::length(v); }

float Angle(Vector3 from, Vector3 to) {
    const float denominator = std::sqrt(glm::length2(from) * glm::length2(to));
    if (denominator < 1e-15f) return 0.f;
    // Rounding can push the cosine just past 1, where acos returns NaN.
    const float dot = Mathf::Clamp(glm::dot(from, to) / denominator, -1.f, 1.f);
    return std::acos(dot) * Mathf::Rad2Deg;
}

float SignedAngle(Vector3 from, Vector3 to, Vector3 axis) {
    const float angle = Angle(from, to);
    // The axis picks the sign: x to y is +90 about +z and -90 about -z.
    return glm::dot(axis, glm::cross(from, to)) < 0.f ? -angle : angle;
}

Vector3 ProjectOnPlane(Vector3 v, Vector3 planeNormal) {
    const float sqMag = glm::length2(planeNormal);
    if (sqMag < Mathf::Epsilon) return v;
    // Dividing by the squared length allows a normal of any length: (1, 2, 3) against (0, 2, 0)
    // gives (1, 0, 3).
    return v - planeNormal * glm::dot(v, planeNormal) / sqMag;
}

Vector3 ClampMagnitude(Vector3 v, float maxLength) {
    const float sqMag = glm::length2(v);
    if (sqMag > maxLength * maxLength) return v / std::sqrt(sqMag) * maxLength;
    return v;
}

Vector3 Scale(Vector3 a, Vector3 b) { return a * b; }

}  // namespace tidepool::engine::Vec3

namespace tidepool::engine::Quat {

Quaternion Euler(Vector3 e) {
    const Quaternion qx = glm::angleAxis(e.x * Mathf::Deg2Rad, Vector3{1, 0, 0});
    const Quaternion qy = glm::angleAxis(e.y * Mathf::Deg2Rad, Vector3{0, 1, 0});
    const Quaternion qz = glm::angleAxis(e.z * Mathf::Deg2Rad, Vector3{0, 0, 1});
    // The rightmost factor applies first: z, then x, then y. EulerAngles relies on this order.
    return qy * qx * qz;
}

namespace {
float WrapDegrees(float degrees) {
    float wrapped = std::fmod(degrees, 360.f);
    if (wrapped < 0.f) wrapped += 360.f;
    // A tiny negative angle such as -0.00001 would otherwise read as almost 360.
    if (wrapped >= 359.9999f) wrapped = 0.f;
    return wrapped;
}
}  // namespace

Vector3 EulerAngles(Quaternion q) {
    // For R = Ry * Rx * Rz: m12 = -sin x, m02 = sin y cos x, m22 = cos y cos x, m10 = cos x sin z, m11 = cos x cos z.
    const glm::mat3 m = glm::mat3_cast(glm::normalize(q));  // m[column][row]
    const float m12 = m[2][1];
    float x, y, z;
    if (std::fabs(m12) < 0.99999f) {
        x = std::asin(-m12);
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        // With x at 90 degrees either way, y and z turn about the same axis, so z is set to 0 and
        // y takes the whole turn.
        x = m12 < 0.f ? Mathf::PI / 2.f : -Mathf::PI / 2.f;
        y = std::atan2(-m[0][2], m[0][0]);
        z = 0.f;
    }
    return {WrapDegrees(x * Mathf::Rad2Deg), WrapDegrees(y * Mathf::Rad2Deg), WrapDegrees(z * Mathf::Rad2Deg)};
}

Quaternion AngleAxis(float degrees, Vector3 axis) {
    const Vector3 n = Vec3::Normalized(axis);
    if (n == Vector3{0}) return kIdentityRotation;
    return glm::angleAxis(degrees * Mathf::Deg2Rad, n);
}

Quaternion LookRotation(Vector3 forward, Vector3 up) {
    const Vector3 z = Vec3::Normalized(forward);
    if (z == Vector3{0}) return kIdentityRotation;
    Vector3 x = glm::cross(up, z);
    // An up that is zero or parallel to forward gives no sideways axis, so the shortest turn is
    // used.
    if (glm::length2(x) < 1e-12f) return FromToRotation(Vec3::forward, z);
    x = glm::normalize(x);
    // Rebuilt from z and x because up need not be perpendicular to forward.
    const Vector3 y = glm::cross(z, x);
    return glm::normalize(glm::quat_cast(glm::mat3(x, y, z)));
}

Quaternion FromToRotation(Vector3 from, Vector3 to) {
    const Vector3 a = Vec3::Normalized(from);
    const Vector3 b = Vec3::Normalized(to);
    if (a == Vector3{0} || b == Vector3{0}) return kIdentityRotation;
    const float d = glm::dot(a, b);
    if (d < -0.999999f) {
        // Opposite directions have no single shortest turn; any perpendicular axis will do, and
        // the second cross product serves when a lies along x.
        Vector3 axis = glm::cross(Vector3{1, 0, 0}, a);
        if (glm::length2(axis) < 1e-12f) axis = glm::cross(Vector3{0, 1, 0}, a);
        return glm::angleAxis(Mathf::PI, glm::normalize(axis));
    }
    return glm::rotation(a, b);
}

Quaternion Slerp(Quaternion a, Quaternion b, float t) { return glm::slerp(a, b, Mathf::Clamp01(t)); }

float Angle(Quaternion a, Quaternion b) {
    // q and -q are the same rotation, so the sign of the dot product is dropped.
    const float dot = std::min(std::fabs(glm::dot(a, b)), 1.f);
    return dot > 1.f - 1e-6f ? 0.f : std::acos(dot) * 2.f * Mathf::Rad2Deg;
}

Quaternion RotateTowards(Quaternion from, Quaternion to, float maxDegreesDelta) {
    const float angle = Angle(from, to);
    // Avoids dividing by zero below, where 90 degrees apart with a limit of 30 gives a third of
    // the way.
    if (angle == 0.f) return to;
    return glm::slerp(from, to, std::min(1.f, maxDegreesDelta / angle));
}

Quaternion Inverse(Quaternion q) { return glm::inverse(q); }

}  // namespace tidepool::engine::Quat
