#include "engine/navigation/NavMeshSurface.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "engine/navigation/NavigationSystem.h"

namespace tidepool::engine {

bool NavMeshSurface::Build() {
    std::string error;
    std::unique_ptr<NavMesh> built = NavMesh::Build(_sources, _settings, error);
    if (!built) {
        Log::Error("NavMeshSurface on '" + gameObject().Name() + "': build failed: " + error);
        return false;
    }
    // The old mesh lives until the crowd that walks on it has moved to the new one.
    std::unique_ptr<NavMesh> previous = std::exchange(_mesh, std::move(built));
    if (_system) _system->SurfaceChanged(*this);
    return true;
}

void NavMeshSurface::OnEnable() {
    _system = &world().System<NavigationSystem>();
    _system->AddSurface(*this);
}

void NavMeshSurface::OnDisable() {
    _system->RemoveSurface(*this);
    _system = nullptr;
}

}  // namespace tidepool::engine
