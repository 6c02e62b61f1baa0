#pragma once

namespace tidepool::engine {

// How a walkable surface is voxelised, for which size of agent. Distances in world units, angles in degrees.
// The defaults are the engine's usual humanoid agent.
struct NavMeshBuildSettings {
    float agentRadius = 0.5f;   // the mesh keeps this far from walls and obstacles
    float agentHeight = 2.f;    // overhangs lower than this are not walkable beneath
    float maxClimb = 0.4f;      // step height an agent walks up or down
    float maxSlope = 45.f;      // steeper triangles are not walkable
    float cellSize = 0.f;       // horizontal voxel size; 0 means agentRadius / 3 (0.1 for a point agent)
    float cellHeight = 0.f;     // vertical voxel size; 0 means half the cell size
    float minRegionArea = 2.f;  // isolated walkable patches smaller than this (square units) are dropped
    // How far (horizontally) a point may lie off the mesh and still be snapped onto it, for agents being
    // placed and destinations being set. Vertically the agent height is searched.
    float sampleDistance = 1.f;

    float EffectiveCellSize() const {
        if (cellSize > 0.f) return cellSize;
        return agentRadius > 0.f ? agentRadius / 3.f : 0.1f;
    }
    float EffectiveCellHeight() const { return cellHeight > 0.f ? cellHeight : EffectiveCellSize() * 0.5f; }
};

}  // namespace tidepool::engine
