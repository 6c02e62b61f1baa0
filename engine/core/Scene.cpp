/*
 * Owns a scene's objects in a flat array and keeps the list of root transforms. Destroy only
 * queues; ProcessDestroyed later notifies, stops routines and frees, in that order, so handlers
 * and routines still find their owners alive. Each object stores its own array index, which lets
 * DeleteTree remove it without a search.
 */
#include "engine/core/Scene.h"

#include <stdexcept>

#include "engine/core/World.h"
#include "engine/log/Log.h"

namespace tidepool::engine {

Scene::Scene(World& world, std::string name) : _world(world), _name(std::move(name)) {}

Scene::~Scene() {
    // Teardown callbacks may still create objects; repeat until nothing is left.
    while (!_roots.empty()) {
        // A copy is needed because detaching a root during deletion changes _roots.
        const std::vector<Transform*> roots = _roots;
        for (Transform* root : roots) root->gameObject().MarkDestroying();
        _world.Routines().StopOrphans();
        for (Transform* root : roots) DeleteTree(root->gameObject());
    }
}

GameObject& Scene::CreateGameObject(std::string name, Transform* parent) {
    // Checked before anything is created, so a failed call leaves the scene unchanged.
    if (parent && &parent->gameObject().scene() != this)
        throw std::invalid_argument("CreateGameObject: parent belongs to another scene");
    std::unique_ptr<GameObject> owned(new GameObject(*this, std::move(name)));
    GameObject& go = *owned;
    go._sceneIndex = _objects.size();
    _objects.push_back(std::move(owned));
    Transform& t = go.transform();
    t._parent = parent;
    if (parent)
        parent->_children.push_back(&t);
    else
        _roots.push_back(&t);
    // Activation comes last, when the object is already indexed and linked to its parent. Under an
    // inactive parent it starts out inactive.
    go.SetActiveInHierarchy(!parent || parent->gameObject().ActiveInHierarchy());
    return go;
}

void Scene::Destroy(GameObject& gameObject) {
    // The flag keeps an object from being queued twice.
    if (gameObject._destroyQueued) return;
    gameObject._destroyQueued = true;
    _pendingObjects.emplace_back(&gameObject);
}

void Scene::Destroy(Component& component) {
    if (&component == &component.gameObject().transform()) {
        Log::Error("Destroying the Transform of '" + component.gameObject().Name() + "' is not allowed");
        return;
    }
    _pendingComponents.emplace_back(&component);
}

void Scene::RemoveRoot(Transform& t) { std::erase(_roots, &t); }

GameObject* Scene::Find(std::string_view name) const {
    for (Transform* root : _roots) {
        GameObject* found = nullptr;
        root->gameObject().VisitHierarchy(false, [&](const GameObject& go) {
            if (go.Name() == name) found = const_cast<GameObject*>(&go);
            // Returning false ends the visit at the first match.
            return found == nullptr;
        });
        if (found) return found;
    }
    return nullptr;
}

void Scene::ProcessDestroyed() {
    // OnDestroy handlers may destroy more; keep going until the queue is empty.
    while (!_pendingObjects.empty() || !_pendingComponents.empty()) {
        // The queues are swapped out first, so whatever handlers destroy lands in fresh vectors
        // and is handled by the next round of the outer loop.
        std::vector<Ref<Component>> components;
        components.swap(_pendingComponents);
        std::vector<Ref<GameObject>> objects;
        objects.swap(_pendingObjects);

        for (const Ref<Component>& ref : components) {
            Component* c = ref.get();
            // The Ref is null if the component has died since it was queued. One queued twice is
            // skipped the second time, so OnDestroy runs once.
            if (!c || c->_destroying) continue;
            c->_destroying = true;
            c->RefreshEffective();
            if (c->_awoken) c->OnDestroy();
        }
        for (const Ref<GameObject>& ref : objects)
            if (GameObject* go = ref.get()) go->MarkDestroying();

        // Routines of the dying end while their owners still exist.
        _world.Routines().StopOrphans();

        for (const Ref<Component>& ref : components) {
            Component* c = ref.get();
            // Components of a dying object are left to the deletion of its tree.
            if (c && !c->gameObject()._destroying) c->gameObject().RemoveComponent(*c);
        }
        for (const Ref<GameObject>& ref : objects) {
            // The Ref is read again because deleting an earlier tree may have taken this object
            // with it.
            GameObject* go = ref.get();
            if (!go) continue;
            // A child whose parent is also going is deleted with the parent's tree.
            const Transform* parent = go->transform().Parent();
            if (parent && parent->gameObject()._destroying) continue;
            DeleteTree(*go);
        }
    }
}

void Scene::DeleteTree(GameObject& root) {
    root.transform().DetachFromParent();
    std::vector<GameObject*> tree;
    root.VisitHierarchy(true, [&](const GameObject& go) {
        tree.push_back(const_cast<GameObject*>(&go));
        return true;
    });
    // The tree is listed in full before any deletion and then freed in reverse order of the visit.
    for (auto it = tree.rbegin(); it != tree.rend(); ++it) {
        GameObject* go = *it;
        go->transform()._children.clear();
        go->transform()._parent = nullptr;
        // Read afresh for each object, since an earlier removal may have moved this one to another
        // slot.
        const size_t index = go->_sceneIndex;
        std::unique_ptr<GameObject> doomed = std::move(_objects[index]);
        // The last object fills the gap: removing index 1 of 5 moves object 4 to slot 1 and
        // updates its index. If the removed object was last, its slot is already empty and is just
        // popped.
        if (index + 1 != _objects.size()) {
            _objects[index] = std::move(_objects.back());
            _objects[index]->_sceneIndex = index;
        }
        _objects.pop_back();
        // The destructor runs only now, when the array and the indices are consistent again, so
        // code it triggers can use the scene.
        doomed.reset();
    }
}

}  // namespace tidepool::engine
