#pragma once

#include <vector>

#include "engine/math/Types.h"
#include "engine/navigation/DetourHandles.h"

namespace tidepool::engine {

class NavMesh;
class NavMeshAgent;
class NavMeshSurface;

// The crowd of one surface: Detour's dtCrowd on that surface's mesh and which agent holds each of its slots.
// A dtCrowd cannot grow, change its mesh or its largest radius, so the NavigationSystem replaces it whole.
class NavCrowd {
public:
    NavCrowd(NavMeshSurface& surface, const NavMesh& mesh, int capacity, float maxAgentRadius);

    NavMeshSurface& Surface() const { return _surface; }
    const NavMesh& Mesh() const { return _mesh; }
    int Capacity() const { return static_cast<int>(_members.size()); }
    float MaxAgentRadius() const { return _maxAgentRadius; }
    bool Full() const { return _count == Capacity(); }
    // The agents by slot; null where a slot is free.
    const std::vector<NavMeshAgent*>& Members() const { return _members; }

    // The slot the agent got, or -1 when Detour could not place it there.
    int Add(NavMeshAgent& agent, Vector3 position, const dtCrowdAgentParams& params);
    void Remove(int slot);
    dtCrowdAgent& Agent(int slot) { return *_crowd->getEditableAgent(slot); }
    const dtCrowdAgent& Agent(int slot) const { return *_crowd->getAgent(slot); }
    void SetParams(int slot, const dtCrowdAgentParams& params) {
        _crowd->updateAgentParameters(slot, &params);
    }
    void ClearTarget(int slot) { _crowd->resetMoveTarget(slot); }
    void Update(float deltaTime) { _crowd->update(deltaTime, nullptr); }

private:
    NavMeshSurface& _surface;
    const NavMesh& _mesh;
    DetourCrowd _crowd;
    std::vector<NavMeshAgent*> _members;
    int _count = 0;
    float _maxAgentRadius;
};

}  // namespace tidepool::engine
