/*
 * Maps names to builder functions and calls the matching one to make an object tree in a scene.
 * Instantiate can then reinterpret the pose the builder gave the root as a world pose.
 */
#include "engine/core/PrefabRegistry.h"

#include "engine/core/GameObject.h"
#include "engine/log/Log.h"

namespace tidepool::engine {

void PrefabRegistry::Register(std::string name, PrefabBuilder builder) { _builders[std::move(name)] = std::move(builder); }

std::vector<std::string> PrefabRegistry::Names() const {
    std::vector<std::string> names;
    for (const auto& [name, builder] : _builders) names.push_back(name);
    return names;
}

GameObject* PrefabRegistry::Instantiate(const std::string& name, Scene& scene, Transform* parent,
                                        bool worldPositionStays) const {
    auto it = _builders.find(name);
    if (it == _builders.end()) {
        Log::Error("Instantiate: no template named '" + name + "'");
        return nullptr;
    }
    GameObject& go = it->second(scene, parent);
    if (worldPositionStays && parent) {
        Transform& t = go.transform();
        // Both values are read before either is set, because they are the builder's numbers and
        // are applied again below as world values.
        const Vector3 position = t.LocalPosition();
        const Quaternion rotation = t.LocalRotation();
        const Vector3 parentScale = parent->LossyScale();
        t.SetPosition(position);
        t.SetRotation(rotation);
        const Vector3 scale = t.LocalScale();
        // Dividing cancels the parent's scale: a scale of 1 under a parent of 2 becomes 0.5. A
        // parent axis of 0 gives 0 instead of dividing by zero.
        t.SetLocalScale({parentScale.x != 0 ? scale.x / parentScale.x : 0, parentScale.y != 0 ? scale.y / parentScale.y : 0,
                         parentScale.z != 0 ? scale.z / parentScale.z : 0});
    }
    return &go;
}

}  // namespace tidepool::engine
