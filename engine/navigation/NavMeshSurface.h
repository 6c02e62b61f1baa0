#pragma once

#include <memory>

#include "engine/core/Behaviour.h"
#include "engine/navigation/NavMesh.h"
#include "engine/navigation/NavMeshBuildSettings.h"
#include "engine/navigation/NavMeshSources.h"

namespace tidepool::engine {

class NavigationSystem;

// A walkable surface: authored geometry and settings, and the navigation mesh built from them. While it is
// enabled (and built) agents standing on it walk on it; each surface has its own crowd, so agents on two
// surfaces do not see each other. Building is explicit, as baking is: Build() after setting the sources,
// and again whenever they change. Agents on the surface stay where they are across a rebuild (snapped onto
// the new mesh) and keep their destinations when still reachable.
class NavMeshSurface final : public Behaviour {
public:
    NavMeshBuildSettings& Settings() { return _settings; }
    const NavMeshBuildSettings& Settings() const { return _settings; }
    NavMeshSources& Sources() { return _sources; }
    const NavMeshSources& Sources() const { return _sources; }

    // Builds or rebuilds the mesh; on failure logs an error naming the object, keeps the previous mesh and
    // returns false.
    bool Build();
    // The built mesh, or null before the first successful build.
    const NavMesh* Mesh() const { return _mesh.get(); }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    NavMeshBuildSettings _settings;
    NavMeshSources _sources;
    std::unique_ptr<NavMesh> _mesh;
    NavigationSystem* _system = nullptr;  // set while enabled; systems outlive every object
};

}  // namespace tidepool::engine
