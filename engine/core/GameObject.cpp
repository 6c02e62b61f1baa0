/*
 * Owns an object's components and drives their lifecycle as the object is activated, deactivated
 * or destroyed. Activation changes run down the hierarchy, parent before children, waking
 * components on first activation. Destruction deactivates the subtree first, then sends OnDestroy
 * from the top down.
 */
#include "engine/core/GameObject.h"

#include <stdexcept>

#include "engine/core/Scene.h"

namespace tidepool::engine {

GameObject::GameObject(Scene& scene, std::string name) : _scene(&scene), _name(std::move(name)) {
    auto transform = std::make_unique<Transform>();
    // The Transform bypasses Attach, so it wakes with the first activation.
    transform->_gameObject = this;
    _transform = transform.get();
    _components.push_back(std::move(transform));
}

GameObject::~GameObject() {
    // Components go in reverse order of addition; the Transform, added first, goes last.
    while (!_components.empty()) _components.pop_back();
}

World& GameObject::world() const { return _scene->world(); }

void GameObject::SetLayer(int layer) {
    if (layer < 0 || layer > 31) throw std::out_of_range("layer must be 0-31, got " + std::to_string(layer));
    _layer = layer;
}

void GameObject::SetLayerRecursively(int layer) {
    VisitHierarchy(true, [layer](const GameObject& go) {
        const_cast<GameObject&>(go).SetLayer(layer);
        return true;
    });
}

void GameObject::Attach(std::unique_ptr<Component> component) {
    if (_destroying) throw std::logic_error("AddComponent on '" + _name + "' while it is being destroyed");
    Component& c = *component;
    c._gameObject = this;
    // Stored before Awake, so Awake can already find the component through GetComponent. On an
    // inactive object, waking is left to SetActiveInHierarchy.
    _components.push_back(std::move(component));
    if (_activeInHierarchy) {
        c._awoken = true;
        c.Awake();
        c.RefreshEffective();
    }
}

void GameObject::SetActive(bool active) {
    if (_activeSelf == active || _destroying) return;
    _activeSelf = active;
    const Transform* parent = _transform->Parent();
    // Under an inactive parent only the object's own flag changes; the parent's later activation
    // picks it up.
    SetActiveInHierarchy(active && (!parent || parent->gameObject()._activeInHierarchy));
}

void GameObject::SetActiveInHierarchy(bool active) {
    if (_activeInHierarchy == active || (_destroying && active)) return;
    _activeInHierarchy = active;
    if (!active) ++_activationEpoch;
    // Components may be added while we go; index, do not iterate.
    for (size_t i = 0; i < _components.size(); ++i) {
        Component& c = *_components[i];
        if (_activeInHierarchy && !c._awoken && !c._destroying) {
            c._awoken = true;
            c.Awake();
        }
        c.RefreshEffective();
    }
    // A copy, since hooks run below may change the child list.
    const std::vector<Transform*> children = _transform->Children();
    for (Transform* child : children) {
        GameObject& go = child->gameObject();
        go.SetActiveInHierarchy(_activeInHierarchy && go._activeSelf);
    }
}

void GameObject::MarkDestroying() {
    if (_destroying) return;
    SetActiveInHierarchy(false);  // OnDisable everywhere below, top down
    _destroying = true;
    // Bumped here too, so an object that was already inactive also gets a new epoch.
    ++_activationEpoch;
    // All are marked before the first OnDestroy, so GetComponent no longer returns any of them
    // from inside that hook.
    for (auto& c : _components) c->_destroying = true;
    for (size_t i = 0; i < _components.size(); ++i)
        if (_components[i]->_awoken) _components[i]->OnDestroy();
    const std::vector<Transform*> children = _transform->Children();
    for (Transform* child : children) child->gameObject().MarkDestroying();
}

void GameObject::RemoveComponent(Component& component) {
    // Erasing the owning pointer deletes the component at once; no hook is sent from here.
    std::erase_if(_components, [&](const std::unique_ptr<Component>& c) { return c.get() == &component; });
}

}  // namespace tidepool::engine
