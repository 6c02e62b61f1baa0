/*
 * Gives navigation tests a world in which to lay ground, place agents and let time pass. Ground
 * and Agent create GameObjects in the main scene and return their new components by reference, and
 * RunUntil then steps the world while a test watches them.
 */
#pragma once

#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/navigation/NavMeshSurface.h"
#include "engine/navigation/NavigationSystem.h"

namespace tidepool::engine::testing {

// A world with a flat 20 x 10 ground (x -10..10, z -5..5) and helpers to add obstacles and agents.
class NavigationFixture : public ::testing::Test {
protected:
    World world;

    // The callback runs after the ground quad is added and before Build, so its sources end up in
    // the same mesh. A failed build marks the test as failed, but the surface is still returned.
    NavMeshSurface& Ground(const std::function<void(NavMeshSources&)>& more = {}) {
        GameObject& go = world.MainScene().CreateGameObject("Ground");
        NavMeshSurface& surface = go.AddComponent<NavMeshSurface>();
        surface.Sources().AddWalkableQuad({-10, 0, -5}, {10, 0, -5}, {10, 0, 5}, {-10, 0, 5});
        if (more) more(surface.Sources());
        EXPECT_TRUE(surface.Build());
        return surface;
    }

    NavMeshAgent& Agent(Vector3 at, float radius = 0.5f, const std::string& name = "Agent") {
        GameObject& go = world.MainScene().CreateGameObject(name);
        // Set before the component is added, so the agent finds its Transform already in place.
        go.transform().SetPosition(at);
        NavMeshAgent& agent = go.AddComponent<NavMeshAgent>();
        agent.SetRadius(radius);
        return agent;
    }

    // Runs frames until done() or the time is up; true when done() came true.
    bool RunUntil(const std::function<bool()>& done, float seconds,
                  const std::function<void()>& everyFrame = {}) {
        const int frames = static_cast<int>(seconds * 60.f);
        for (int i = 0; i < frames; ++i) {
            world.Frame();
            // Runs before the done check, so the frame that ends the run is recorded too.
            if (everyFrame) everyFrame();
            if (done()) return true;
        }
        return false;
    }

    static float Flat(Vector3 a, Vector3 b) { return glm::distance(Vector2{a.x, a.z}, Vector2{b.x, b.z}); }
};

}  // namespace tidepool::engine::testing
