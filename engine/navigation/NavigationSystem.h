#pragma once

#include <array>
#include <memory>
#include <vector>

#include <DetourNavMesh.h>

#include "engine/core/WorldSystem.h"
#include "engine/math/Types.h"
#include "engine/navigation/NavMesh.h"

namespace tidepool::engine {

class NavCrowd;
class NavMeshAgent;
class NavMeshSurface;

// Moves the navigation agents: once a frame after Update (and the frame's routines), it steps the crowd of
// every enabled, built surface with the frame's game time, so a time scale of 0 freezes every agent, and
// writes the agents' positions and headings into their Transforms.
class NavigationSystem final : public WorldSystem {
public:
    explicit NavigationSystem(World& world);
    ~NavigationSystem() override;

    int Order() const override { return SystemOrder::Navigation; }
    void AfterUpdate() override;

    // The enabled, built surface with mesh within its sample distance of point; null when there is none.
    NavMeshSurface* SurfaceAt(Vector3 point) const;
    size_t AgentCount() const { return _agents.size(); }

private:
    friend class NavMeshSurface;
    friend class NavMeshAgent;

    struct PathPlan;

    void AddSurface(NavMeshSurface& surface);
    void RemoveSurface(NavMeshSurface& surface);
    void SurfaceChanged(NavMeshSurface& surface);

    void AddAgent(NavMeshAgent& agent);
    void RemoveAgent(NavMeshAgent& agent);
    void AgentSettingsChanged(NavMeshAgent& agent);
    bool SetDestination(NavMeshAgent& agent, Vector3 target);
    void SetStopped(NavMeshAgent& agent, bool stopped);
    void ResetPath(NavMeshAgent& agent);
    bool Warp(NavMeshAgent& agent, Vector3 position);
    bool PathPending(const NavMeshAgent& agent) const;
    float RemainingDistance(const NavMeshAgent& agent) const;
    Vector3 Velocity(const NavMeshAgent& agent) const;

    // Puts an unplaced agent on the first surface under its Transform; false when there is none.
    bool Place(NavMeshAgent& agent);
    bool PlaceOn(NavCrowd& crowd, NavMeshAgent& agent, Vector3 onMesh);
    void Unplace(NavMeshAgent& agent);
    // Replaces a surface's crowd with a fresh one on the surface's current mesh, of at least this capacity
    // and largest radius, carrying its agents over (or leaving them unplaced when off the new mesh).
    void RebuildCrowd(NavCrowd& crowd, int capacity, float maxAgentRadius);
    // A complete path from the agent's place to target (snapped), or false.
    bool Plan(const NavMeshAgent& agent, Vector3 target, PathPlan& plan) const;
    // Hands the planned path to Detour's corridor so the agent walks it from this frame on.
    void Follow(NavMeshAgent& agent, const PathPlan& plan);
    // Follows the agent's destination afresh from where it stands; drops the path when it cannot be reached.
    void Replan(NavMeshAgent& agent);
    void Arrive(NavMeshAgent& agent);
    void WriteTransform(NavMeshAgent& agent, Vector3 position, float deltaTime);

    std::vector<std::unique_ptr<NavCrowd>> _crowds;
    std::vector<NavMeshSurface*> _surfaces;  // enabled ones, registered in OnEnable, removed in OnDisable
    std::vector<NavMeshAgent*> _agents;      // enabled ones, likewise
    mutable std::array<dtPolyRef, NavMesh::kMaxPathPolygons> _pathScratch{};
};

}  // namespace tidepool::engine
