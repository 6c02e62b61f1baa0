#pragma once

#include "engine/core/Behaviour.h"
#include "engine/math/Types.h"

namespace tidepool::engine {

class NavCrowd;
class NavigationSystem;

// Walks its object over the navigation mesh of the enabled surface it stands on, steering around the other
// agents of that surface. The NavigationSystem moves it once a frame after Update, with the frame's game
// time, and writes its position (and, if wanted, its heading) into the Transform.
//
// Placement: when enabled, the agent is put on the nearest point of a surface within that surface's sample
// distance; if there is none yet it waits, and is placed as soon as a surface is built under it or its
// Transform is moved onto one. Moving the Transform of an enabled agent from outside puts the agent at the
// new place (snapped onto the mesh) and re-plans its path from there. Disabling the agent takes it out of
// the crowd and drops its path; it then stays wherever its Transform is put.
//
// Arrival: once the path left is within the stopping distance (plus ArrivalTolerance), the agent brakes to a
// stand and stops steering, but keeps its path and destination: RemainingDistance still reports what is left,
// and an agent pushed away from its spot by others walks back. With a stopping distance the agent brakes with
// its acceleration so as to stand at that distance.
class NavMeshAgent final : public Behaviour {
public:
    // How close to the stopping distance counts as arrived. Detour's steering slows down within two radii of
    // the end and so approaches it gradually; without a margin the last centimetres would take seconds.
    static constexpr float kArrivalTolerance = 0.05f;

    // Plans a path to the point of the mesh nearest to target and starts walking (unless stopped). Returns
    // false, and keeps any previous path, when the agent is not on a mesh, when target is farther than the
    // surface's sample distance from it, or when no complete path leads there.
    bool SetDestination(Vector3 target);
    // The destination snapped onto the mesh, as last set.
    Vector3 Destination() const { return _destination; }

    float Speed() const { return _speed; }
    void SetSpeed(float unitsPerSecond);
    float Acceleration() const { return _acceleration; }
    void SetAcceleration(float unitsPerSecondSquared);
    // The fastest the heading turns towards the direction of movement.
    float AngularSpeed() const { return _angularSpeed; }
    void SetAngularSpeed(float degreesPerSecond) { _angularSpeed = degreesPerSecond; }
    float StoppingDistance() const { return _stoppingDistance; }
    void SetStoppingDistance(float distance) { _stoppingDistance = distance < 0.f ? 0.f : distance; }
    // The agent's size for steering around other agents (walls are kept off by the surface's agent radius).
    float Radius() const { return _radius; }
    void SetRadius(float radius);
    float Height() const { return _height; }
    void SetHeight(float height);
    // The Transform sits this far above the point of the mesh the agent stands on.
    float BaseOffset() const { return _baseOffset; }
    void SetBaseOffset(float offset) { _baseOffset = offset; }
    bool UpdateRotation() const { return _updateRotation; }
    void SetUpdateRotation(bool update) { _updateRotation = update; }

    // A stopped agent brakes and stands but keeps its path; clearing the flag walks on along it.
    bool IsStopped() const { return _stopped; }
    void SetStopped(bool stopped);
    void Stop() { SetStopped(true); }
    void Resume() { SetStopped(false); }
    // Drops the path; the agent brakes and stands.
    void ResetPath();

    bool HasPath() const { return _hasPath; }
    // True while Detour is still (re)planning the path, which happens when the mesh under it changed.
    bool PathPending() const;
    // Distance left along the path to the destination: 0 without a path, infinity while the path is pending
    // (or, for a stopped agent, when no path leads there any more).
    float RemainingDistance() const;
    // The current velocity, zero when not on a mesh.
    Vector3 Velocity() const;
    bool IsOnNavMesh() const { return _crowd != nullptr; }

    // Puts the agent at the mesh point nearest to position (within the surface's sample distance) and keeps
    // its destination, re-planned from there. False, and nothing moves, when no enabled surface is near.
    bool Warp(Vector3 position);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class NavigationSystem;

    // Hands changed movement settings to the crowd.
    void SettingsChanged();

    float _speed = 3.5f;
    float _acceleration = 8.f;
    float _angularSpeed = 120.f;
    float _stoppingDistance = 0.f;
    float _radius = 0.5f;
    float _height = 2.f;
    float _baseOffset = 0.f;
    bool _updateRotation = true;

    bool _stopped = false;
    bool _hasPath = false;
    bool _arrived = false;
    Vector3 _destination{0};

    // Kept by the NavigationSystem while the agent is enabled; systems outlive every object.
    NavigationSystem* _system = nullptr;
    NavCrowd* _crowd = nullptr;  // the crowd of the surface the agent stands on; null when unplaced
    int _slot = -1;              // the agent's index in that crowd
    float _appliedMaxSpeed = -1.f;
    unsigned _writtenVersion = 0;  // the Transform version after the system last wrote it
};

}  // namespace tidepool::engine
