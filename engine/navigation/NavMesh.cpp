/*
 * Turns level geometry into a Detour navigation mesh and answers nearest-point and path queries on
 * it. Build() runs the Recast stages in a fixed order, each consuming the result of the one
 * before, and hands the finished polygons to Detour as a single tile. CalculatePath() then chains
 * the queries: snap both ends to polygons, find the polygon corridor between them, and pull it
 * straight into corners. The queries share one filter, one Detour query object and one scratch
 * buffer, so they must not run at the same time on the same mesh.
 */
#include "engine/navigation/NavMesh.h"

#include <algorithm>
#include <array>
#include <cmath>

#include <DetourNavMeshBuilder.h>

#include "engine/navigation/NavMeshSources.h"

namespace tidepool::engine {
namespace {

// Keeps the first error Recast reports so that a failed build can say why.
class RecastLog final : public rcContext {
public:
    // Logging has to be on for doLog() to be called at all; the timers are not needed.
    RecastLog() : rcContext(true) { enableTimer(false); }
    std::string firstError;

protected:
    void doLog(const rcLogCategory category, const char* msg, const int len) override {
        if (category == RC_LOG_ERROR && firstError.empty()) firstError.assign(msg, static_cast<size_t>(len));
    }
};

struct Point2 {
    float x, z;
};

// Convex hull (monotone chain) of the box corners seen from above: the outline an obstacle carves.
int HullXZ(const Vector3 (&corners)[8], float (&out)[8 * 3], float y) {
    std::array<Point2, 8> p;
    for (int i = 0; i < 8; ++i) p[i] = {corners[i].x, corners[i].z};
    std::sort(p.begin(), p.end(), [](Point2 a, Point2 b) { return a.x < b.x || (a.x == b.x && a.z < b.z); });
    auto cross = [](Point2 o, Point2 a, Point2 b) {
        return (a.x - o.x) * (b.z - o.z) - (a.z - o.z) * (b.x - o.x);
    };
    // Each point enters the lower chain at most once and the upper chain at most once, so 16
    // entries are enough.
    std::array<Point2, 16> hull;
    int k = 0;
    for (int i = 0; i < 8; ++i) {
        while (k >= 2 && cross(hull[k - 2], hull[k - 1], p[i]) <= 0.f) --k;
        hull[k++] = p[i];
    }
    // The upper chain runs back from the second-last point, and lower keeps it from popping the
    // finished lower chain.
    for (int i = 6, lower = k + 1; i >= 0; --i) {
        while (k >= lower && cross(hull[k - 2], hull[k - 1], p[i]) <= 0.f) --k;
        hull[k++] = p[i];
    }
    // The closing point repeats the first, so it is dropped. Popping on a cross product of 0 also
    // removes duplicates and collinear points: an upright box gives 8 corners in 4 coinciding
    // pairs and ends with k = 5, a count of 4.
    const int count = std::min(k - 1, 8);
    for (int i = 0; i < count; ++i) {
        out[i * 3] = hull[i].x;
        out[i * 3 + 1] = y;
        out[i * 3 + 2] = hull[i].z;
    }
    return count;
}

void CarveObstacles(rcContext& ctx, const NavMeshSources& sources, const NavMeshBuildSettings& settings,
                    rcCompactHeightfield& chf) {
    for (const NavMeshSources::Obstacle& obstacle : sources.Obstacles()) {
        Vector3 corners[8];
        BoxCorners(obstacle.center, obstacle.size, obstacle.rotation, corners);
        float bottom = corners[0].y, top = corners[0].y;
        for (const Vector3& c : corners) {
            bottom = std::min(bottom, c.y);
            top = std::max(top, c.y);
        }
        float outline[8 * 3];
        const int count = HullXZ(corners, outline, bottom);
        // A box seen edge-on has an outline without area, so there is nothing to mark.
        if (count < 3) continue;
        // A floor is blocked when an agent standing on it would reach into the box: floors from one agent
        // height below the box up to its top. Done before erosion, so agents also keep their radius from it.
        const float floorMin = bottom - settings.agentHeight + settings.EffectiveCellHeight();
        // For a box from 3 to 4, an agent height of 2 and a cell height of 0.2, floors from 1.2 to
        // 4 are blocked. The added cell keeps the floor at 1 open, where the agent just fits.
        rcMarkConvexPolyArea(&ctx, outline, count, floorMin, top, RC_NULL_AREA, chf);
    }
}

// Detour's filter accepts a polygon only if it shares a flag bit with the include mask, so a
// polygon with flags 0 is never entered.
constexpr unsigned short kWalkableFlag = 1;

}  // namespace

NavMesh::~NavMesh() = default;

std::unique_ptr<NavMesh> NavMesh::Build(const NavMeshSources& sources, const NavMeshBuildSettings& settings,
                                        std::string& error) {
    error.clear();
    if (!sources.HasWalkableGeometry()) {
        error = "no walkable geometry";
        return nullptr;
    }
    if (settings.agentHeight <= 0.f || settings.agentRadius < 0.f || settings.maxClimb < 0.f) {
        error = "agent height must be positive, radius and climb not negative";
        return nullptr;
    }
    const float cs = settings.EffectiveCellSize();
    const float ch = settings.EffectiveCellHeight();

    rcConfig cfg{};
    cfg.cs = cs;
    cfg.ch = ch;
    cfg.walkableSlopeAngle = settings.maxSlope;
    // Recast wants these in whole cells. Height and radius round up and climb rounds down, so the
    // grid never grants more than the settings allow: with cells 0.3 high, a height of 2 becomes 7
    // cells and a climb of 0.4 becomes 1.
    cfg.walkableHeight = static_cast<int>(std::ceil(settings.agentHeight / ch));
    cfg.walkableClimb = static_cast<int>(std::floor(settings.maxClimb / ch));
    cfg.walkableRadius = static_cast<int>(std::ceil(settings.agentRadius / cs));
    cfg.maxEdgeLen = static_cast<int>(12.f / cs);
    cfg.maxSimplificationError = 1.3f;
    // An area in world units becomes a number of cells: 2 square units with cells of 0.25 are 32
    // cells. The merge area below is already in cells.
    cfg.minRegionArea = static_cast<int>(settings.minRegionArea / (cs * cs));
    cfg.mergeRegionArea = 20 * 20;
    cfg.maxVertsPerPoly = DT_VERTS_PER_POLYGON;
    cfg.detailSampleDist = cs * 6.f;
    cfg.detailSampleMaxError = ch;

    const std::vector<float>& verts = sources.Vertices();
    const std::vector<int>& tris = sources.Indices();
    const int vertexCount = static_cast<int>(verts.size() / 3);
    const int triangleCount = static_cast<int>(tris.size() / 3);
    rcCalcBounds(verts.data(), vertexCount, cfg.bmin, cfg.bmax);
    rcCalcGridSize(cfg.bmin, cfg.bmax, cs, &cfg.width, &cfg.height);

    RecastLog ctx;
    // Gives the failed stage, followed by Recast's own first error if it logged one.
    auto fail = [&](const char* stage) {
        error = std::string(stage) + (ctx.firstError.empty() ? "" : ": " + ctx.firstError);
        return nullptr;
    };

    RecastHeightfield solid(rcAllocHeightfield());
    if (!solid || !rcCreateHeightfield(&ctx, *solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cs, ch))
        return fail("could not create the heightfield");
    // Triangles start as unwalkable (0), and the marking below changes just those within the slope
    // limit.
    std::vector<unsigned char> areas(static_cast<size_t>(triangleCount), 0);
    rcMarkWalkableTriangles(&ctx, cfg.walkableSlopeAngle, verts.data(), vertexCount, tris.data(),
                            triangleCount, areas.data());
    if (!rcRasterizeTriangles(&ctx, verts.data(), vertexCount, tris.data(), areas.data(), triangleCount,
                              *solid, cfg.walkableClimb))
        return fail("could not rasterize the geometry");
    // This filter can make spans walkable again, so it must run before the ledge filter, which
    // would otherwise have its result overridden.
    rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *solid);
    rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid);
    rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *solid);

    RecastCompactHeightfield chf(rcAllocCompactHeightfield());
    if (!chf || !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid, *chf))
        return fail("could not build the compact heightfield");
    // The compact heightfield holds what the later stages need, so the memory of the solid one is
    // released early.
    solid.reset();
    CarveObstacles(ctx, sources, settings, *chf);
    if (!rcErodeWalkableArea(&ctx, cfg.walkableRadius, *chf))
        return fail("could not erode by the agent radius");
    // The region builder reads this distance field, and it must be computed after carving and
    // erosion have settled which cells are walkable.
    if (!rcBuildDistanceField(&ctx, *chf)) return fail("could not build the distance field");
    if (!rcBuildRegions(&ctx, *chf, 0, cfg.minRegionArea, cfg.mergeRegionArea))
        return fail("could not build the regions");

    RecastContourSet contours(rcAllocContourSet());
    if (!contours || !rcBuildContours(&ctx, *chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *contours))
        return fail("could not trace the contours");
    RecastPolyMesh poly(rcAllocPolyMesh());
    if (!poly || !rcBuildPolyMesh(&ctx, *contours, cfg.maxVertsPerPoly, *poly))
        return fail("could not build the polygons");
    // An empty polygon mesh is not an error to Recast, so it is caught here with a reason of its
    // own.
    if (poly->npolys == 0) {
        error = "nothing walkable for an agent of this size";
        return nullptr;
    }
    RecastPolyMeshDetail detail(rcAllocPolyMeshDetail());
    if (!detail ||
        !rcBuildPolyMeshDetail(&ctx, *poly, *chf, cfg.detailSampleDist, cfg.detailSampleMaxError, *detail))
        return fail("could not build the height detail");

    // Recast leaves the flags for the caller to fill; without this step the filter would reject
    // every polygon.
    for (int i = 0; i < poly->npolys; ++i)
        poly->flags[i] = poly->areas[i] == RC_WALKABLE_AREA ? kWalkableFlag : 0;

    dtNavMeshCreateParams params{};
    params.verts = poly->verts;
    params.vertCount = poly->nverts;
    params.polys = poly->polys;
    params.polyAreas = poly->areas;
    params.polyFlags = poly->flags;
    params.polyCount = poly->npolys;
    params.nvp = poly->nvp;
    params.detailMeshes = detail->meshes;
    params.detailVerts = detail->verts;
    params.detailVertsCount = detail->nverts;
    params.detailTris = detail->tris;
    params.detailTriCount = detail->ntris;
    // Detour takes these in world units, unlike the cell counts given to Recast above.
    params.walkableHeight = settings.agentHeight;
    params.walkableRadius = settings.agentRadius;
    params.walkableClimb = settings.maxClimb;
    rcVcopy(params.bmin, poly->bmin);
    rcVcopy(params.bmax, poly->bmax);
    params.cs = cs;
    params.ch = ch;
    params.buildBvTree = true;

    unsigned char* data = nullptr;
    int dataSize = 0;
    if (!dtCreateNavMeshData(&params, &data, &dataSize)) return fail("could not create the Detour mesh data");

    std::unique_ptr<NavMesh> mesh(new NavMesh());
    mesh->_settings = settings;
    mesh->_mesh.reset(dtAllocNavMesh());
    // With DT_TILE_FREE_DATA the mesh owns the data once init succeeds; after a failure it is
    // still ours to free.
    if (!mesh->_mesh || dtStatusFailed(mesh->_mesh->init(data, dataSize, DT_TILE_FREE_DATA))) {
        dtFree(data);
        return fail("could not initialise the Detour mesh");
    }
    mesh->_query.reset(dtAllocNavMeshQuery());
    if (!mesh->_query || dtStatusFailed(mesh->_query->init(mesh->_mesh.get(), 4096)))
        return fail("could not initialise the Detour query");
    mesh->_filter.setIncludeFlags(kWalkableFlag);
    mesh->_filter.setExcludeFlags(0);
    mesh->_boundsMin = {poly->bmin[0], poly->bmin[1], poly->bmin[2]};
    mesh->_boundsMax = {poly->bmax[0], poly->bmax[1], poly->bmax[2]};
    // A corridor of n polygons has at most n + 1 corners of three floats each, here 257 * 3 = 771.
    mesh->_straightPath.resize((kMaxPathPolygons + 1) * 3);
    return mesh;
}

int NavMesh::PolygonCount() const {
    const dtNavMesh& mesh = *_mesh;
    // The mesh is built as one tile, so tile 0 holds all its polygons.
    const dtMeshTile* tile = mesh.getTile(0);
    return tile && tile->header ? tile->header->polyCount : 0;
}

std::optional<NavMesh::Location> NavMesh::FindNearest(Vector3 point, float maxDistance) const {
    const float extents[3] = {maxDistance, _settings.agentHeight, maxDistance};
    Location found;
    float nearest[3];
    // Detour reports success even when nothing lies within the extents and leaves the polygon at
    // 0, so both must be checked.
    if (dtStatusFailed(_query->findNearestPoly(&point.x, extents, &_filter, &found.polygon, nearest)) ||
        found.polygon == 0)
        return std::nullopt;
    found.position = {nearest[0], nearest[1], nearest[2]};
    return found;
}

std::optional<Vector3> NavMesh::SamplePosition(Vector3 point, float maxDistance) const {
    if (auto found = FindNearest(point, maxDistance)) return found->position;
    return std::nullopt;
}

int NavMesh::FindPolygonPath(const Location& from, const Location& to, dtPolyRef* path) const {
    int count = 0;
    if (dtStatusFailed(_query->findPath(from.polygon, to.polygon, &from.position.x, &to.position.x, &_filter,
                                        path, &count, kMaxPathPolygons)))
        return 0;
    return count;
}

float NavMesh::StraightPathLength(Vector3 from, Vector3 to, const dtPolyRef* path, int count,
                                  std::vector<Vector3>* corners) const {
    if (corners) corners->clear();
    int points = 0;
    // The corners land in the shared scratch buffer, so each call overwrites the result of the
    // last; callers who want to keep them pass corners.
    if (count <= 0 ||
        dtStatusFailed(_query->findStraightPath(&from.x, &to.x, path, count, _straightPath.data(), nullptr,
                                                nullptr, &points, kMaxPathPolygons + 1)))
        return 0.f;
    float length = 0.f;
    for (int i = 0; i < points; ++i) {
        const Vector3 p{_straightPath[i * 3], _straightPath[i * 3 + 1], _straightPath[i * 3 + 2]};
        if (corners) corners->push_back(p);
        if (i > 0)
            length += glm::distance(
                p, Vector3{_straightPath[i * 3 - 3], _straightPath[i * 3 - 2], _straightPath[i * 3 - 1]});
    }
    return length;
}

bool NavMesh::CalculatePath(Vector3 from, Vector3 to, std::vector<Vector3>& corners) const {
    corners.clear();
    const auto start = FindNearest(from, _settings.sampleDistance);
    const auto end = FindNearest(to, _settings.sampleDistance);
    if (!start || !end) return false;
    std::array<dtPolyRef, kMaxPathPolygons> path;
    const int count = FindPolygonPath(*start, *end, path.data());
    // When the goal cannot be reached, Detour still returns a path to the polygon nearest to it.
    // Only a corridor whose last polygon is the goal's own counts as arriving.
    if (count == 0 || path[static_cast<size_t>(count - 1)] != end->polygon) return false;
    // The snapped positions are used because the ends have to lie on the corridor's first and last
    // polygons.
    StraightPathLength(start->position, end->position, path.data(), count, &corners);
    return true;
}

}  // namespace tidepool::engine
