#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace tidepool::engine {

class World;

// Owns a tree of game objects. Destroy is deferred to the end of the frame: until then the object keeps
// working and Refs to it stay valid; afterwards they read as null.
class Scene {
public:
    Scene(World& world, std::string name);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    World& world() const { return _world; }
    const std::string& Name() const { return _name; }

    GameObject& CreateGameObject(std::string name = "GameObject", Transform* parent = nullptr);
    void Destroy(GameObject& gameObject);
    void Destroy(Component& component);
    // Runs the destruction queued this frame. Called by the frame loop; tests may call it directly.
    void ProcessDestroyed();

    const std::vector<Transform*>& Roots() const { return _roots; }
    size_t ObjectCount() const { return _objects.size(); }

    // The first active object with this name, searching roots depth first.
    GameObject* Find(std::string_view name) const;
    template <class T>
    T* FindObjectOfType(bool includeInactive = false) const {
        for (Transform* root : _roots)
            if (T* found = root->gameObject().GetComponentInChildren<T>(includeInactive)) return found;
        return nullptr;
    }
    template <class T>
    std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
        std::vector<T*> found;
        for (Transform* root : _roots)
            for (T* t : root->gameObject().GetComponentsInChildren<T>(includeInactive)) found.push_back(t);
        return found;
    }

private:
    friend class Transform;

    void AddRoot(Transform& t) { _roots.push_back(&t); }
    void RemoveRoot(Transform& t);
    std::vector<Transform*>& MutableRoots() { return _roots; }
    void DeleteTree(GameObject& root);

    World& _world;
    std::string _name;
    std::vector<std::unique_ptr<GameObject>> _objects;
    std::vector<Transform*> _roots;
    std::vector<Ref<GameObject>> _pendingObjects;
    std::vector<Ref<Component>> _pendingComponents;
};

}  // namespace tidepool::engine
