#pragma once

#include "engine/math/Types.h"

namespace tidepool::engine::Mathf {

inline constexpr float PI = 3.14159265358979f;
inline constexpr float Deg2Rad = PI / 180.f;
inline constexpr float Rad2Deg = 180.f / PI;
inline constexpr float Epsilon = 1.17549435e-38f;

float Clamp(float value, float min, float max);
int Clamp(int value, int min, int max);
float Clamp01(float value);
float Lerp(float a, float b, float t);  // t clamped to [0, 1]
float LerpUnclamped(float a, float b, float t);
float InverseLerp(float a, float b, float value);
float MoveTowards(float current, float target, float maxDelta);
float Repeat(float t, float length);
float PingPong(float t, float length);
float DeltaAngle(float current, float target);
float LerpAngle(float a, float b, float t);
float Sign(float f);  // 1 for zero and positive values, like the engine's
bool Approximately(float a, float b);

// The engine's critically damped spring, exactly as the standard engine computes it. currentVelocity is
// carried between calls by the caller; deltaTime is the frame's game-time step.
float SmoothDamp(float current, float target, float& currentVelocity, float smoothTime, float maxSpeed,
                 float deltaTime);

}  // namespace tidepool::engine::Mathf

namespace tidepool::engine::Vec3 {

Vector3 Lerp(Vector3 a, Vector3 b, float t);  // t clamped
Vector3 LerpUnclamped(Vector3 a, Vector3 b, float t);
Vector3 MoveTowards(Vector3 current, Vector3 target, float maxDistanceDelta);
Vector3 SmoothDamp(Vector3 current, Vector3 target, Vector3& currentVelocity, float smoothTime, float maxSpeed,
                   float deltaTime);
Vector3 Normalized(Vector3 v);  // zero for tiny vectors instead of NaN
float Distance(Vector3 a, Vector3 b);
float Magnitude(Vector3 v);
float Angle(Vector3 from, Vector3 to);  // degrees, unsigned
float SignedAngle(Vector3 from, Vector3 to, Vector3 axis);
Vector3 ProjectOnPlane(Vector3 v, Vector3 planeNormal);
Vector3 ClampMagnitude(Vector3 v, float maxLength);
Vector3 Scale(Vector3 a, Vector3 b);

}  // namespace tidepool::engine::Vec3

namespace tidepool::engine::Quat {

// Euler angles in degrees, applied Z first, then X, then Y (the engine convention).
Quaternion Euler(Vector3 eulerDegrees);
inline Quaternion Euler(float x, float y, float z) { return Euler(Vector3{x, y, z}); }
// Inverse of Euler; each angle in [0, 360).
Vector3 EulerAngles(Quaternion q);
Quaternion AngleAxis(float degrees, Vector3 axis);
Quaternion LookRotation(Vector3 forward, Vector3 up = Vec3::up);
Quaternion FromToRotation(Vector3 from, Vector3 to);
Quaternion Slerp(Quaternion a, Quaternion b, float t);  // t clamped
Quaternion RotateTowards(Quaternion from, Quaternion to, float maxDegreesDelta);
float Angle(Quaternion a, Quaternion b);  // degrees
Quaternion Inverse(Quaternion q);

}  // namespace tidepool::engine::Quat
