/*
 * Derives a component's effective state from its object and its own switch, sending the enable or
 * disable hooks only on a change.
 */
#include "engine/core/Component.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"

namespace tidepool::engine {

Transform& Component::transform() const { return _gameObject->transform(); }
Scene& Component::scene() const { return _gameObject->scene(); }
World& Component::world() const { return _gameObject->world(); }

void Component::RefreshEffective() {
    const bool desired = _awoken && !_destroying && _gameObject->ActiveInHierarchy() && IsEnabledSelf();
    if (desired == _effective) return;
    // Stored before the hooks run, so a nested refresh compares against the new state.
    _effective = desired;
    if (desired) {
        BecameEffective();
        OnEnable();
    } else {
        BecameIneffective();
        OnDisable();
    }
}

}  // namespace tidepool::engine
