#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace tidepool::engine {

class GameObject;
class Scene;
class Transform;

// A template is a registered builder that makes a fresh object tree; "copying the template" calls it.
// The builder creates its root with scene.CreateGameObject(name, parent) so that nothing wakes up under an
// inactive parent.
using PrefabBuilder = std::function<GameObject&(Scene& scene, Transform* parent)>;

class PrefabRegistry {
public:
    void Register(std::string name, PrefabBuilder builder);
    bool Has(const std::string& name) const { return _builders.contains(name); }
    std::vector<std::string> Names() const;

    // Builds a copy under parent. The builder's pose is local to the parent unless worldPositionStays, when
    // it is kept as the world pose. Unknown names log an error and give null.
    GameObject* Instantiate(const std::string& name, Scene& scene, Transform* parent = nullptr,
                            bool worldPositionStays = false) const;

private:
    std::map<std::string, PrefabBuilder, std::less<>> _builders;
};

}  // namespace tidepool::engine
