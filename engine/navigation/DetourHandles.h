#pragma once

#include <memory>

#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>
#include <Recast.h>

namespace tidepool::engine {

// Owning handles for the Recast and Detour objects, which are made and freed by the libraries' own
// allocation functions. Nothing outside engine/navigation holds these types.
namespace detour_detail {
template <class T, void (*Free)(T*)>
struct Deleter {
    void operator()(T* p) const { Free(p); }
};
}  // namespace detour_detail

template <class T, void (*Free)(T*)>
using DetourHandle = std::unique_ptr<T, detour_detail::Deleter<T, Free>>;

using RecastHeightfield = DetourHandle<rcHeightfield, rcFreeHeightField>;
using RecastCompactHeightfield = DetourHandle<rcCompactHeightfield, rcFreeCompactHeightfield>;
using RecastContourSet = DetourHandle<rcContourSet, rcFreeContourSet>;
using RecastPolyMesh = DetourHandle<rcPolyMesh, rcFreePolyMesh>;
using RecastPolyMeshDetail = DetourHandle<rcPolyMeshDetail, rcFreePolyMeshDetail>;
using DetourNavMesh = DetourHandle<dtNavMesh, dtFreeNavMesh>;
using DetourNavMeshQuery = DetourHandle<dtNavMeshQuery, dtFreeNavMeshQuery>;
using DetourCrowd = DetourHandle<dtCrowd, dtFreeCrowd>;

}  // namespace tidepool::engine
