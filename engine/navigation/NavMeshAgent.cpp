/*
 * Passes an agent's calls on to the NavigationSystem, which plans, moves and places it, and which
 * reads and writes the component's private state directly. The system pointer is set in OnEnable
 * and cleared in OnDisable, so null means disabled; queries then return false or zero. Setters
 * store their value before notifying the system, so a value set while disabled is picked up at the
 * next placement.
 */
#include "engine/navigation/NavMeshAgent.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "engine/navigation/NavigationSystem.h"

namespace tidepool::engine {

void NavMeshAgent::OnEnable() {
    _system = &world().System<NavigationSystem>();
    _system->AddAgent(*this);
}

void NavMeshAgent::OnDisable() {
    _system->RemoveAgent(*this);
    _system = nullptr;
}

bool NavMeshAgent::SetDestination(Vector3 target) {
    if (!_system) {
        Log::Warning("SetDestination on '" + gameObject().Name() + "': the agent is not enabled");
        return false;
    }
    return _system->SetDestination(*this, target);
}

void NavMeshAgent::SettingsChanged() {
    if (_system) _system->AgentSettingsChanged(*this);
}

void NavMeshAgent::SetSpeed(float unitsPerSecond) {
    // Negative speeds become 0, and so does NaN: std::max returns its first argument when the
    // comparison is false.
    _speed = std::max(0.f, unitsPerSecond);
    SettingsChanged();
}

void NavMeshAgent::SetAcceleration(float unitsPerSecondSquared) {
    _acceleration = std::max(0.f, unitsPerSecondSquared);
    SettingsChanged();
}

void NavMeshAgent::SetRadius(float radius) {
    _radius = std::max(0.f, radius);
    SettingsChanged();
}

void NavMeshAgent::SetHeight(float height) {
    _height = std::max(0.f, height);
    SettingsChanged();
}

void NavMeshAgent::SetStopped(bool stopped) {
    // The system stores the flag itself, because it must also drop or re-plan the path.
    if (_system)
        _system->SetStopped(*this, stopped);
    else
        _stopped = stopped;
}

void NavMeshAgent::ResetPath() {
    if (_system) _system->ResetPath(*this);
}

bool NavMeshAgent::PathPending() const {
    return _system && _system->PathPending(*this);
}

float NavMeshAgent::RemainingDistance() const {
    return _system ? _system->RemainingDistance(*this) : 0.f;
}

Vector3 NavMeshAgent::Velocity() const {
    return _system ? _system->Velocity(*this) : Vec3::zero;
}

bool NavMeshAgent::Warp(Vector3 position) {
    return _system && _system->Warp(*this, position);
}

}  // namespace tidepool::engine
