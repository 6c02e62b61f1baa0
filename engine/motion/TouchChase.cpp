/*
 * Steers a rigid body over a plane after one finger. Update() picks the finger and projects it
 * through the camera into _target; FixedUpdate() reads that target on the physics steps and
 * replaces only the velocity along the plane. A chase lasts from a press that hits the plane until
 * that finger lifts or is gone.
 */
#include "engine/motion/TouchChase.h"

#include <cmath>

#include <glm/gtx/norm.hpp>

#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/math/Mathf.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"

namespace tidepool::engine {

void TouchChase::SetCamera(Camera* camera) { _camera = camera; }

void TouchChase::SetPlane(Vector3 point, Vector3 normal) {
    _planePoint = point;
    _planeNormal = Vec3::Normalized(normal) == Vector3{0} ? Vec3::up : Vec3::Normalized(normal);
    _planeSet = true;
}

void TouchChase::OnEnable() {
    if (!_planeSet) _planePoint = transform().Position();
    _chasing = false;
    _fingerId = -1;
}

bool TouchChase::PointOnPlane(Vector2 screen, Vector3& point) const {
    const Camera* camera = _camera.get();
    if (!camera) camera = Camera::Main(world());
    if (!camera) return false;
    const Ray ray = camera->ScreenPointToRay(screen);
    const float facing = glm::dot(ray.direction, _planeNormal);
    // A ray almost parallel to the plane would mean dividing by nearly zero; a negative distance
    // below means the plane lies behind the ray's origin.
    if (std::fabs(facing) < 1e-6f) return false;
    const float distance = glm::dot(_planePoint - ray.origin, _planeNormal) / facing;
    if (distance < 0.f) return false;
    point = ray.GetPoint(distance);
    return true;
}

void TouchChase::Update() {
    const Input& input = Input::Of(world());
    const Touch* finger = nullptr;
    for (int i = 0; i < input.TouchCount(); ++i) {
        const Touch& touch = input.GetTouch(i);
        if (_chasing ? touch.fingerId == _fingerId : touch.phase == TouchPhase::Began) {
            finger = &touch;
            break;
        }
    }
    if (!finger || finger->phase == TouchPhase::Ended || finger->phase == TouchPhase::Canceled) {
        _chasing = false;
        _fingerId = -1;
        return;
    }
    Vector3 point;
    if (!PointOnPlane(finger->position, point)) return;
    if (!_chasing) {
        _chasing = true;
        _fingerId = finger->fingerId;
        _grabOffset = _mode == Mode::Relative ? transform().Position() - point : Vector3{0};
    }
    _target = point + _grabOffset;
}

void TouchChase::FixedUpdate() {
    Rigidbody* body = GetComponent<Rigidbody>();
    if (!body) return;
    const Vector3 velocity = body->Velocity();
    const Vector3 across = _planeNormal * glm::dot(velocity, _planeNormal);
    Vector3 along = velocity - across;
    const float dt = world().Time().FixedDeltaTime();
    if (_chasing) {
        Vector3 toTarget = _target - body->Position();
        toTarget -= _planeNormal * glm::dot(toTarget, _planeNormal);
        // With a responsiveness of 8 and a top speed of 10, a target 1 unit away gives 8 units/s,
        // and one 2 units away gives 16, capped to 10.
        along = Vec3::ClampMagnitude(toTarget * _responsiveness, _maxSpeed);
    } else {
        const float speed = glm::length(along);
        // Scaling by new speed over old keeps the direction, and the floor of 0 keeps braking from
        // reversing it: at 5 units/s, a braking of 20 over a 0.02 s step leaves 4.6.
        along = speed > 1e-6f ? along * (std::max(0.f, speed - _braking * dt) / speed) : Vector3{0};
    }
    body->SetVelocity(along + across);
}

}  // namespace tidepool::engine
