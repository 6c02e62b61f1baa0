/*
 * Holds one crowd per registered surface that has a mesh, puts agents into slots of those crowds,
 * plans their paths and copies the resulting motion into their Transforms. A path goes from Plan,
 * which leaves its polygons in a shared scratch buffer, to Follow, which hands them to the Detour
 * agent. Agents without a crowd stay listed and are tried again when a surface changes or their
 * Transform moves. Placing an agent can replace a whole crowd, so a reference to one must not be
 * used after PlaceOn or RebuildCrowd.
 */
#include "engine/navigation/NavigationSystem.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <DetourCommon.h>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "engine/math/Mathf.h"
#include "engine/navigation/NavCrowd.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/navigation/NavMeshSurface.h"

namespace tidepool::engine {

// A plan is good only until the next call of Plan, which overwrites the scratch buffer.
// RemainingDistance may call Plan too, so it must not come between Plan and Follow.
struct NavigationSystem::PathPlan {
    NavMesh::Location target;
    int count = 0;  // polygons, in _pathScratch
};

namespace {

// PlaceOn doubles this whenever a crowd is full: 32, 64, 128.
constexpr int kInitialCrowdCapacity = 32;
// Below this speed the heading is left alone, so that an agent standing still does not spin on jitter.
constexpr float kTurnSpeedThreshold = 0.1f;
constexpr float kInfinity = std::numeric_limits<float>::infinity();

Vector3 ToVector(const float* v) {
    return {v[0], v[1], v[2]};
}

// The speed is passed separately because braking in AfterUpdate caps it below the agent's own
// setting.
dtCrowdAgentParams ParamsFor(const NavMeshAgent& agent, float maxSpeed) {
    dtCrowdAgentParams params{};
    params.radius = agent.Radius();
    params.height = agent.Height();
    params.maxAcceleration = agent.Acceleration();
    params.maxSpeed = maxSpeed;
    // Detour's recommended ranges, in multiples of the radius.
    params.collisionQueryRange = agent.Radius() * 12.f;
    // With the default radius of 0.5 this is 15 units, and the query range above is 6.
    params.pathOptimizationRange = agent.Radius() * 30.f;
    // No separation steering: it pushes across the whole query range and holds agents off their goals when
    // another agent stands within it. Velocity-obstacle avoidance keeps them apart.
    params.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OBSTACLE_AVOIDANCE | DT_CROWD_OPTIMIZE_VIS |
                         DT_CROWD_OPTIMIZE_TOPO;
    return params;
}

bool Steering(const dtCrowdAgent& agent) {
    return agent.targetState == DT_CROWDAGENT_TARGET_VALID;
}

// Follow sets the target to valid directly, so a path it has just handed over does not count as
// pending.
bool Planning(const dtCrowdAgent& agent) {
    return agent.targetState == DT_CROWDAGENT_TARGET_REQUESTING ||
           agent.targetState == DT_CROWDAGENT_TARGET_WAITING_FOR_QUEUE ||
           agent.targetState == DT_CROWDAGENT_TARGET_WAITING_FOR_PATH;
}

// Distance through the corners Detour steers by (up to four ahead), and whether they reach the path's end.
struct CornerDistance {
    float distance = 0.f;
    bool reachesEnd = true;
};

CornerDistance DistanceAlongCorners(const dtCrowdAgent& agent) {
    CornerDistance result;
    // Follow zeroes the corner count, so until Detour's next step the straight line to the target
    // stands in for the path, and reachesEnd stays true.
    if (agent.ncorners == 0) {
        result.distance = glm::distance(ToVector(agent.npos), ToVector(agent.targetPos));
        return result;
    }
    Vector3 previous = ToVector(agent.npos);
    for (int i = 0; i < agent.ncorners; ++i) {
        const Vector3 corner = ToVector(&agent.cornerVerts[i * 3]);
        result.distance += glm::distance(previous, corner);
        previous = corner;
    }
    // Without the end flag the sum covers only the near part of the path, so callers must not
    // brake or arrive by it.
    result.reachesEnd = (agent.cornerFlags[agent.ncorners - 1] & DT_STRAIGHTPATH_END) != 0;
    return result;
}

}  // namespace

NavigationSystem::NavigationSystem(World& world) : WorldSystem(world) {}
NavigationSystem::~NavigationSystem() = default;

// ---- surfaces and crowds ----

void NavigationSystem::AddSurface(NavMeshSurface& surface) {
    _surfaces.push_back(&surface);
    SurfaceChanged(surface);
}

void NavigationSystem::RemoveSurface(NavMeshSurface& surface) {
    std::erase(_surfaces, &surface);
    auto it = std::find_if(_crowds.begin(), _crowds.end(),
                           [&](const auto& c) { return &c->Surface() == &surface; });
    if (it == _crowds.end()) return;
    for (NavMeshAgent* agent : (*it)->Members())
        if (agent) Unplace(*agent);
    // Its members were unplaced above, so they keep no pointer into the crowd destroyed here.
    // Their path flag and destination survive, which lets PlaceOn re-plan on another surface.
    _crowds.erase(it);
    // Agents that stood on it may stand on another surface.
    for (NavMeshAgent* agent : _agents)
        if (!agent->_crowd) Place(*agent);
}

void NavigationSystem::SurfaceChanged(NavMeshSurface& surface) {
    // A surface without a mesh gets no crowd; its first successful build while enabled comes
    // through here again.
    if (!surface.Mesh()) return;
    auto it = std::find_if(_crowds.begin(), _crowds.end(),
                           [&](const auto& c) { return &c->Surface() == &surface; });
    if (it != _crowds.end()) {
        RebuildCrowd(**it, (*it)->Capacity(), (*it)->MaxAgentRadius());
    } else {
        _crowds.push_back(std::make_unique<NavCrowd>(surface, *surface.Mesh(), kInitialCrowdCapacity,
                                                     surface.Settings().agentRadius));
    }
    // This picks up agents that were waiting for a mesh as well as those a rebuild could not put
    // back.
    for (NavMeshAgent* agent : _agents)
        if (!agent->_crowd) Place(*agent);
}

// Replaces a crowd in its place in the list and moves the members over. Capacity and radius must
// be no smaller than the members need; otherwise PlaceOn would rebuild again inside the loop and
// destroy the fresh crowd.
void NavigationSystem::RebuildCrowd(NavCrowd& crowd, int capacity, float maxAgentRadius) {
    auto it = std::find_if(_crowds.begin(), _crowds.end(), [&](const auto& c) { return c.get() == &crowd; });
    NavMeshSurface& surface = crowd.Surface();
    // The old crowd has to live until the end of the loop, which reads its member list and
    // positions.
    std::unique_ptr<NavCrowd> previous = std::move(*it);
    *it = std::make_unique<NavCrowd>(surface, *surface.Mesh(), capacity, maxAgentRadius);
    NavCrowd& fresh = **it;
    for (NavMeshAgent* agent : previous->Members()) {
        if (!agent) continue;
        // Read before the slot is reset below, since the slot still indexes the old crowd.
        const Vector3 at = ToVector(previous->Agent(agent->_slot).npos);
        agent->_crowd = nullptr;
        agent->_slot = -1;
        // An agent too far from the new mesh stays unplaced but keeps its path flag and
        // destination.
        if (auto where = fresh.Mesh().FindNearest(at, surface.Settings().sampleDistance))
            PlaceOn(fresh, *agent, where->position);
    }
}

NavMeshSurface* NavigationSystem::SurfaceAt(Vector3 point) const {
    for (const auto& crowd : _crowds)
        if (crowd->Mesh().FindNearest(point, crowd->Surface().Settings().sampleDistance))
            return &crowd->Surface();
    return nullptr;
}

// ---- agents ----

void NavigationSystem::AddAgent(NavMeshAgent& agent) {
    _agents.push_back(&agent);
    agent._hasPath = false;
    agent._arrived = false;
    // Recording the version keeps AfterUpdate from trying again each frame; the next try comes
    // when the Transform moves or a surface changes.
    if (!Place(agent)) agent._writtenVersion = agent.transform().Version();
}

void NavigationSystem::RemoveAgent(NavMeshAgent& agent) {
    if (agent._crowd) Unplace(agent);
    std::erase(_agents, &agent);
    agent._hasPath = false;
    agent._arrived = false;
}

bool NavigationSystem::Place(NavMeshAgent& agent) {
    // WriteTransform adds the offset back: a Transform at height 1 with an offset of 1 is looked
    // up at height 0.
    const Vector3 feet = agent.transform().Position() - Vec3::up * agent._baseOffset;
    for (const auto& crowd : _crowds)
        if (auto where = crowd->Mesh().FindNearest(feet, crowd->Surface().Settings().sampleDistance))
            return PlaceOn(*crowd, agent, where->position);
    return false;
}

// Puts an unplaced agent into the crowd, first rebuilding the crowd if it is full or its radius
// limit is too small for the agent.
bool NavigationSystem::PlaceOn(NavCrowd& crowd, NavMeshAgent& agent, Vector3 onMesh) {
    NavCrowd* target = &crowd;
    if (crowd.Full() || agent._radius > crowd.MaxAgentRadius()) {
        const int capacity = crowd.Full() ? crowd.Capacity() * 2 : crowd.Capacity();
        NavMeshSurface& surface = crowd.Surface();
        RebuildCrowd(crowd, capacity, std::max(crowd.MaxAgentRadius(), agent._radius));
        // The rebuild destroyed the object behind crowd, so its replacement is found through the
        // surface, which stays.
        target = std::find_if(_crowds.begin(), _crowds.end(), [&](const auto& c) {
                     return &c->Surface() == &surface;
                 })->get();
    }
    // On failure the agent is left as it was, without crowd or slot.
    const int slot = target->Add(agent, onMesh, ParamsFor(agent, agent._speed));
    if (slot < 0) return false;
    agent._crowd = target;
    agent._slot = slot;
    agent._appliedMaxSpeed = agent._speed;
    agent._arrived = false;
    // A delta time of 0 places the agent without turning it.
    WriteTransform(agent, ToVector(target->Agent(slot).npos), 0.f);
    // Comes after crowd and slot are set, because Plan reads both. With the arrival flag cleared
    // above, an agent that is not stopped starts walking at once.
    if (agent._hasPath) Replan(agent);
    return true;
}

// Needs a placed agent. The path flag and destination are left alone so that the next placement
// can re-plan.
void NavigationSystem::Unplace(NavMeshAgent& agent) {
    agent._crowd->Remove(agent._slot);
    agent._crowd = nullptr;
    agent._slot = -1;
}

void NavigationSystem::AgentSettingsChanged(NavMeshAgent& agent) {
    if (!agent._crowd) return;
    NavCrowd& crowd = *agent._crowd;
    // The rebuild adds the agent again with its new settings, and crowd is gone afterwards, hence
    // the return.
    if (agent._radius > crowd.MaxAgentRadius()) {
        RebuildCrowd(crowd, crowd.Capacity(), agent._radius);
        return;
    }
    // This lifts a braking cap for the moment; AfterUpdate works it out again before the next
    // crowd step.
    agent._appliedMaxSpeed = agent._speed;
    crowd.SetParams(agent._slot, ParamsFor(agent, agent._speed));
}

bool NavigationSystem::Plan(const NavMeshAgent& agent, Vector3 target, PathPlan& plan) const {
    const NavMesh& mesh = agent._crowd->Mesh();
    const auto end = mesh.FindNearest(target, agent._crowd->Surface().Settings().sampleDistance);
    if (!end) return false;
    const dtCrowdAgent& detour = agent._crowd->Agent(agent._slot);
    const NavMesh::Location start{detour.corridor.getFirstPoly(), ToVector(detour.npos)};
    // 0 is Detour's null polygon reference, so there is nowhere to start from.
    if (start.polygon == 0) return false;
    plan.target = *end;
    plan.count = mesh.FindPolygonPath(start, *end, _pathScratch.data());
    // A path ending in a polygon other than the target's stops short of it and counts as no path.
    return plan.count > 0 && _pathScratch[static_cast<size_t>(plan.count - 1)] == end->polygon;
}

// The plan must come from the latest call of Plan, made for this same agent.
void NavigationSystem::Follow(NavMeshAgent& agent, const PathPlan& plan) {
    // What dtCrowd does itself once its asynchronous search completes. The path is already known here, so
    // handing it over directly lets a whole crowd start walking in the frame its destinations were set,
    // instead of queuing behind Detour's per-frame search budget.
    dtCrowdAgent& detour = agent._crowd->Agent(agent._slot);
    detour.corridor.setCorridor(&plan.target.position.x, _pathScratch.data(), plan.count);
    detour.boundary.reset();
    detour.partial = false;
    detour.targetRef = plan.target.polygon;
    dtVcopy(detour.targetPos, &plan.target.position.x);
    // Clears what is left of an earlier request, so that it cannot interfere with the path set
    // here.
    detour.targetPathqRef = DT_PATHQ_INVALID;
    detour.targetReplan = false;
    detour.targetReplanTime = 0.f;
    detour.targetState = DT_CROWDAGENT_TARGET_VALID;
    detour.ncorners = 0;  // the old path's corners; Detour finds the new ones in its next step
}

void NavigationSystem::Replan(NavMeshAgent& agent) {
    PathPlan plan;
    // A destination that can no longer be reached is dropped, path flag included.
    if (!Plan(agent, agent._destination, plan)) {
        ResetPath(agent);
        return;
    }
    agent._destination = plan.target.position;
    // A stopped agent only has its destination checked and snapped again; SetStopped plans once
    // more when it resumes.
    if (!agent._stopped && !agent._arrived) Follow(agent, plan);
}

bool NavigationSystem::SetDestination(NavMeshAgent& agent, Vector3 target) {
    if (!agent._crowd) {
        Log::Warning("SetDestination on '" + agent.gameObject().Name() +
                     "': the agent is not on a navigation mesh");
        return false;
    }
    PathPlan plan;
    // Nothing has been changed yet, so a failed plan leaves the previous path running.
    if (!Plan(agent, target, plan)) return false;
    agent._destination = plan.target.position;
    agent._hasPath = true;
    agent._arrived = false;
    if (!agent._stopped) Follow(agent, plan);
    return true;
}

void NavigationSystem::SetStopped(NavMeshAgent& agent, bool stopped) {
    // Set before Replan runs, which hands the path over only when the agent is not stopped.
    agent._stopped = stopped;
    if (!agent._crowd || !agent._hasPath || agent._arrived) return;
    if (stopped)
        agent._crowd->ClearTarget(agent._slot);
    else
        Replan(agent);
}

void NavigationSystem::ResetPath(NavMeshAgent& agent) {
    agent._hasPath = false;
    agent._arrived = false;
    if (agent._crowd) agent._crowd->ClearTarget(agent._slot);
}

bool NavigationSystem::Warp(NavMeshAgent& agent, Vector3 position) {
    for (const auto& crowd : _crowds) {
        if (auto where = crowd->Mesh().FindNearest(position, crowd->Surface().Settings().sampleDistance)) {
            // Giving up the old slot first keeps the agent from holding two, and PlaceOn then
            // judges whether the crowd is full without it.
            if (agent._crowd) Unplace(agent);
            return PlaceOn(*crowd, agent, where->position);
        }
    }
    return false;
}

void NavigationSystem::Arrive(NavMeshAgent& agent) {
    // The path flag stays set, so AfterUpdate can notice when the agent is pushed away.
    agent._arrived = true;
    agent._crowd->ClearTarget(agent._slot);
}

bool NavigationSystem::PathPending(const NavMeshAgent& agent) const {
    return agent._crowd && agent._hasPath && Planning(agent._crowd->Agent(agent._slot));
}

float NavigationSystem::RemainingDistance(const NavMeshAgent& agent) const {
    if (!agent._hasPath) return 0.f;
    // An unplaced agent that still has a destination reports infinity, not 0, so it is not
    // mistaken for one that has arrived.
    if (!agent._crowd || PathPending(agent)) return kInfinity;
    const dtCrowdAgent& detour = agent._crowd->Agent(agent._slot);
    const NavMesh& mesh = agent._crowd->Mesh();
    if (Steering(detour))
        return mesh.StraightPathLength(ToVector(detour.npos), ToVector(detour.targetPos),
                                       detour.corridor.getPath(), detour.corridor.getPathCount());
    // Stopped or arrived: Detour has let go of the corridor, so measure a fresh path.
    PathPlan plan;
    if (!Plan(agent, agent._destination, plan)) return kInfinity;
    return mesh.StraightPathLength(ToVector(detour.npos), plan.target.position, _pathScratch.data(),
                                   plan.count);
}

Vector3 NavigationSystem::Velocity(const NavMeshAgent& agent) const {
    return agent._crowd ? ToVector(agent._crowd->Agent(agent._slot).vel) : Vec3::zero;
}

// ---- the frame ----

void NavigationSystem::WriteTransform(NavMeshAgent& agent, Vector3 position, float deltaTime) {
    Transform& transform = agent.transform();
    const Vector3 placed = position + Vec3::up * agent._baseOffset;
    if (transform.Position() != placed) transform.SetPosition(placed);
    if (agent._updateRotation && deltaTime > 0.f) {
        Vector3 heading = Velocity(agent);
        // Only the horizontal direction counts, so agents do not tilt on slopes.
        heading.y = 0.f;
        if (glm::length(heading) > kTurnSpeedThreshold) {
            const Quaternion target = Quat::LookRotation(heading);
            transform.SetRotation(
                Quat::RotateTowards(transform.Rotation(), target, agent._angularSpeed * deltaTime));
        }
    }
    // Must follow the writes above, or AfterUpdate would take them for a move from outside and
    // place the agent again.
    agent._writtenVersion = transform.Version();
}

// The order matters: outside moves first, then speed caps, then the crowd step that uses them, and
// last Transforms and arrival from the new positions.
void NavigationSystem::AfterUpdate() {
    // Transforms moved from outside since the last step put their agents there; this holds while time is
    // frozen too.
    for (NavMeshAgent* agent : _agents) {
        if (agent->transform().Version() == agent->_writtenVersion) continue;
        if (agent->_crowd) Unplace(*agent);
        // If no mesh is near, the Transform stays where it was put and the version is noted, so
        // the search is not repeated every frame.
        if (!Place(*agent)) agent->_writtenVersion = agent->transform().Version();
    }

    const float deltaTime = world().Time().DeltaTime();
    if (deltaTime <= 0.f) return;

    // Braking: cap the speed so that the acceleration can stop the agent at its stopping distance.
    for (NavMeshAgent* agent : _agents) {
        if (!agent->_crowd || !agent->_hasPath || agent->_arrived || agent->_stopped) continue;
        const dtCrowdAgent& detour = agent->_crowd->Agent(agent->_slot);
        float maxSpeed = agent->_speed;
        // Until the visible corners reach the end, the agent keeps its full speed.
        if (const CornerDistance left = DistanceAlongCorners(detour); Steering(detour) && left.reachesEnd) {
            const float room = std::max(0.f, left.distance - agent->_stoppingDistance);
            // From v² = 2ad: with acceleration 8, 1.25 units left and a stopping distance of 1,
            // the room is 0.25 and the cap is 2. At the default speed of 3.5 the cap starts to
            // bite below about 0.77 units of room.
            maxSpeed = std::min(maxSpeed, std::sqrt(2.f * agent->_acceleration * room));
        }
        if (maxSpeed != agent->_appliedMaxSpeed) {
            agent->_appliedMaxSpeed = maxSpeed;
            agent->_crowd->SetParams(agent->_slot, ParamsFor(*agent, maxSpeed));
        }
    }

    for (const auto& crowd : _crowds) crowd->Update(deltaTime);

    for (NavMeshAgent* agent : _agents) {
        if (!agent->_crowd) continue;
        const dtCrowdAgent& detour = agent->_crowd->Agent(agent->_slot);
        WriteTransform(*agent, ToVector(detour.npos), deltaTime);
        if (!agent->_hasPath || agent->_stopped) continue;
        if (!agent->_arrived) {
            const CornerDistance left = DistanceAlongCorners(detour);
            // Measured again because the crowd step has moved the agent. With a stopping distance
            // of 1 it arrives at 1.05 or less.
            if (Steering(detour) && left.reachesEnd &&
                left.distance <= agent->_stoppingDistance + NavMeshAgent::kArrivalTolerance)
                Arrive(*agent);
        } else if (glm::distance(ToVector(detour.npos), agent->_destination) >
                   agent->_stoppingDistance + agent->_radius) {
            // Pushed off its spot by the crowd: walk back.
            agent->_arrived = false;
            // The arrival flag has to be cleared first, or Replan would not hand the path over.
            // Leaving takes a larger distance than arriving as long as the radius exceeds the
            // tolerance: with radius 0.5 and stopping distance 1 the agent walks back only beyond
            // 1.5, so small shoves do not set it moving.
            Replan(*agent);
        }
    }
}

}  // namespace tidepool::engine
