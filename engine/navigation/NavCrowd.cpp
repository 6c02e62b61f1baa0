/*
 * Wraps a Detour crowd and records which agent holds each slot. The constructor fixes the capacity
 * and largest radius; Add() and Remove() keep the slot table and the count in step with Detour,
 * whose slot number indexes the table.
 */
#include "engine/navigation/NavCrowd.h"

#include <algorithm>
#include <stdexcept>

#include "engine/navigation/NavMesh.h"

namespace tidepool::engine {
namespace {
// Detour sizes its neighbour grid from the largest radius, which must not be zero.
constexpr float kMinimumRadius = 0.1f;
}  // namespace

NavCrowd::NavCrowd(NavMeshSurface& surface, const NavMesh& mesh, int capacity, float maxAgentRadius)
    : _surface(surface),
      _mesh(mesh),
      _crowd(dtAllocCrowd()),
      _members(static_cast<size_t>(capacity), nullptr),
      _maxAgentRadius(std::max(maxAgentRadius, kMinimumRadius)) {
    if (!_crowd || !_crowd->init(capacity, _maxAgentRadius, &mesh.Detour()))
        throw std::runtime_error("NavCrowd: Detour crowd initialisation failed");
    // Filter 0 is the one agents use unless their params choose another; it takes the mesh's
    // include flags so that the crowd and the path queries accept the same polygons.
    _crowd->getEditableFilter(0)->setIncludeFlags(mesh.Filter().getIncludeFlags());
}

int NavCrowd::Add(NavMeshAgent& agent, Vector3 position, const dtCrowdAgentParams& params) {
    const int slot = _crowd->addAgent(&position.x, &params);
    if (slot < 0) return -1;
    _members[static_cast<size_t>(slot)] = &agent;
    ++_count;
    return slot;
}

void NavCrowd::Remove(int slot) {
    _crowd->removeAgent(slot);
    _members[static_cast<size_t>(slot)] = nullptr;
    --_count;
}

}  // namespace tidepool::engine
