#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Types.h"

namespace tidepool::engine {

class Camera;
class Rigidbody;

// Moves the rigid body on its object after a finger, on a plane: while a pointer is pressed, the point under
// it on the plane (seen through the camera) is the target, and every physics step the body's velocity
// along the plane is steered towards it (proportional to the distance, capped at a top speed). Released, the
// body brakes to a stop. Motion across the plane (gravity, say) is left to the simulation.
class TouchChase final : public Behaviour {
public:
    enum class Mode {
        Absolute,  // chase the finger's own point
        Relative,  // keep the offset between body and finger that the press began with
    };

    void SetCamera(Camera* camera);
    // Defaults to the horizontal plane through the body's position when the chase is enabled.
    void SetPlane(Vector3 point, Vector3 normal);
    void SetMode(Mode mode) { _mode = mode; }
    void SetMaxSpeed(float unitsPerSecond) { _maxSpeed = unitsPerSecond; }
    // Velocity per unit of distance to the target (1/s): higher follows more tightly.
    void SetResponsiveness(float perSecond) { _responsiveness = perSecond; }
    // Deceleration once released (units/s per second).
    void SetBraking(float unitsPerSecondSquared) { _braking = unitsPerSecondSquared; }

    bool IsChasing() const { return _chasing; }
    Vector3 Target() const { return _target; }

protected:
    void OnEnable() override;
    void Update() override;
    void FixedUpdate() override;

private:
    bool PointOnPlane(Vector2 screen, Vector3& point) const;

    Ref<Camera> _camera;
    Vector3 _planePoint{0};
    Vector3 _planeNormal{0, 1, 0};
    bool _planeSet = false;
    Mode _mode = Mode::Absolute;
    float _maxSpeed = 10.f;
    float _responsiveness = 8.f;
    float _braking = 20.f;
    bool _chasing = false;
    int _fingerId = -1;
    Vector3 _target{0};
    Vector3 _grabOffset{0};
};

}  // namespace tidepool::engine
