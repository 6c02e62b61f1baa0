/*
 * Ties a behaviour's enabled switch to the world's registry, which runs its callbacks, and starts
 * its routines with the behaviour as their owner.
 */
#include "engine/core/Behaviour.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"

namespace tidepool::engine {

void Behaviour::SetEnabled(bool enabled) {
    if (_enabled == enabled) return;
    _enabled = enabled;
    RefreshEffective();
}

void Behaviour::BecameEffective() {
    BehaviourRegistry& registry = world().Behaviours();
    registry.Add(*this);
    // Toggling off and on before RunStarts gets here leaves the old queue entry in place, so the
    // flag prevents a second one.
    if (!_started && !_startQueued) registry.QueueStart(*this);
}

void Behaviour::BecameIneffective() { world().Behaviours().Remove(*this); }

RoutineHandle Behaviour::StartRoutine(Routine routine) { return world().Routines().Start(*this, std::move(routine)); }

RoutineHandle Behaviour::StartRoutineKeeping(Routine routine, std::shared_ptr<void> keepAlive) {
    return world().Routines().Start(*this, std::move(routine), std::move(keepAlive));
}

void Behaviour::StopAllRoutines() { world().Routines().StopAllOwnedBy(*this); }

}  // namespace tidepool::engine
