#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <DetourNavMesh.h>

#include "engine/math/Types.h"
#include "engine/navigation/DetourHandles.h"
#include "engine/navigation/NavMeshBuildSettings.h"

namespace tidepool::engine {

class NavMeshSources;

// A built navigation mesh (one Detour tile) and the query object that searches it.
class NavMesh {
public:
    // The longest path, in polygons, that a query or an agent's corridor holds. Detour's crowd corridor has
    // this limit; a destination farther than this many polygons away counts as unreachable.
    static constexpr int kMaxPathPolygons = 256;

    // Builds with Recast; null with the reason in error when nothing walkable comes out.
    static std::unique_ptr<NavMesh> Build(const NavMeshSources& sources, const NavMeshBuildSettings& settings,
                                          std::string& error);
    ~NavMesh();
    NavMesh(const NavMesh&) = delete;
    NavMesh& operator=(const NavMesh&) = delete;

    const NavMeshBuildSettings& Settings() const { return _settings; }
    int PolygonCount() const;
    Vector3 BoundsMin() const { return _boundsMin; }
    Vector3 BoundsMax() const { return _boundsMax; }

    // The point of the mesh nearest to point, searching maxDistance horizontally and the agent height
    // vertically; empty when the mesh is not there.
    std::optional<Vector3> SamplePosition(Vector3 point, float maxDistance) const;
    // The corners of the shortest path, both ends snapped onto the mesh with the settings' sample distance.
    // False (and corners cleared) when an end is off the mesh or the end cannot be reached.
    bool CalculatePath(Vector3 from, Vector3 to, std::vector<Vector3>& corners) const;

    // Detour-level queries for the navigation system.
    struct Location {
        dtPolyRef polygon = 0;
        Vector3 position{0};
    };
    std::optional<Location> FindNearest(Vector3 point, float maxDistance) const;
    // Fills path (kMaxPathPolygons long) and returns its length; 0 when no polygon path leads to the end.
    int FindPolygonPath(const Location& from, const Location& to, dtPolyRef* path) const;
    // Length of the straight (string-pulled) path through a polygon corridor, and its corners if asked.
    float StraightPathLength(Vector3 from, Vector3 to, const dtPolyRef* path, int count,
                             std::vector<Vector3>* corners = nullptr) const;
    dtNavMesh& Detour() const { return *_mesh; }
    const dtQueryFilter& Filter() const { return _filter; }

private:
    NavMesh() = default;

    NavMeshBuildSettings _settings;
    DetourNavMesh _mesh;
    DetourNavMeshQuery _query;
    dtQueryFilter _filter;
    Vector3 _boundsMin{0};
    Vector3 _boundsMax{0};
    mutable std::vector<float> _straightPath;  // scratch, so queries do not allocate
};

}  // namespace tidepool::engine
