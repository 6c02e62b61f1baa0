#pragma once

#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Ref.h"

namespace tidepool::engine {

class GameObject;
class Transform;
class Scene;
class World;

// Anything attached to a game object. Lifecycle: Awake once when its object is first active; OnEnable and
// OnDisable each time it becomes (in)effective, i.e. its object active in the hierarchy and, for a
// Behaviour, enabled; OnDestroy once, at the end of the frame it was destroyed in, if it ever woke.
class Component : public Object {
public:
    ~Component() override = default;

    GameObject& gameObject() const { return *_gameObject; }
    Transform& transform() const;
    Scene& scene() const;
    World& world() const;

    template <class T>
    T* GetComponent() const;

    // Plain components are always enabled; behaviours have a switch.
    virtual bool IsEnabledSelf() const { return true; }
    // Object active in the hierarchy and this component enabled.
    bool IsActiveAndEnabled() const { return _effective; }
    bool IsBeingDestroyed() const { return _destroying; }

protected:
    Component() = default;

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

    // Re-evaluates whether the component is effective and sends OnEnable/OnDisable on a change.
    void RefreshEffective();

private:
    friend class GameObject;
    friend class Scene;

    virtual void BecameEffective() {}
    virtual void BecameIneffective() {}

    GameObject* _gameObject = nullptr;
    bool _awoken = false;
    bool _effective = false;
    bool _destroying = false;
};

}  // namespace tidepool::engine

// GetComponent's definition needs the complete GameObject; Transform.h brings it in after Transform.
#include "engine/core/Transform.h"
