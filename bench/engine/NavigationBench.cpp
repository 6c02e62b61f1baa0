/*
 * Times whole world frames while agents cross a navigation mesh, and single evaluations of a
 * spline at a moving position. The crowd benchmark builds its mesh before adding agents, then
 * hands out destinations inside the timed loop, so those calls count towards the average frame.
 */
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "engine/motion/Spline.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/navigation/NavMeshSurface.h"

namespace tidepool::engine {
namespace {

// A wharf-sized crowd: n agents walking back and forth across a 30 x 20 ground with a few obstacles.
// Reports the cost of one frame of the world, which is the navigation step and nothing else.
void BM_NavigationCrowdFrame(benchmark::State& state) {
    Log::SetConsoleEnabled(false);
    World world;
    NavMeshSurface& surface = world.MainScene().CreateGameObject("Ground").AddComponent<NavMeshSurface>();
    surface.Sources().AddWalkableQuad({-15, 0, -10}, {15, 0, -10}, {15, 0, 10}, {-15, 0, 10});
    for (int i = -1; i <= 1; ++i) surface.Sources().AddObstacle({i * 6.f, 1, 0}, {1.5f, 2, 4});
    surface.Build();
    const int count = static_cast<int>(state.range(0));
    std::vector<NavMeshAgent*> agents;
    for (int i = 0; i < count; ++i) {
        GameObject& go = world.MainScene().CreateGameObject("Agent");
        // Rows of five, 1.2 apart: agent 7 is in column 2, row 1, and starts at x = -10.6, z =
        // -6.8.
        go.transform().SetPosition(
            {-13.f + static_cast<float>(i % 5) * 1.2f, 0, -8.f + static_cast<float>(i / 5) * 1.2f});
        agents.push_back(&go.AddComponent<NavMeshAgent>());
    }
    long frame = 0;
    for (auto _ : state) {
        // Frame 0 sends everyone to x = 12, frame 240 to x = -12, and so on.
        if (frame % 240 == 0) {
            const float side = (frame / 240) % 2 == 0 ? 12.f : -12.f;
            // Fourteen lanes span z = -8 to 7.6, inside the ground's edges at 10; agents 0, 14 and
            // 28 share a target.
            for (int i = 0; i < count; ++i)
                agents[static_cast<size_t>(i)]->SetDestination(
                    {side, 0, -8.f + static_cast<float>(i % 14) * 1.2f});
        }
        world.Frame();
        ++frame;
    }
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_NavigationCrowdFrame)->Arg(10)->Arg(30)->Unit(benchmark::kMicrosecond);

void BM_SplineEvaluate(benchmark::State& state) {
    std::vector<Vector3> points;
    for (int i = 0; i < 40; ++i)
        points.push_back(
            {static_cast<float>(i) * 3.f, static_cast<float>(i % 3), static_cast<float>((i * 7) % 5)});
    const Spline spline(points);
    double percent = 0.0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(spline.Evaluate(percent));
        percent += 0.0001;
        // Wrapping keeps the position within 0 to 1, one sweep taking about 10,000 evaluations.
        if (percent > 1.0) percent = 0.0;
    }
}
BENCHMARK(BM_SplineEvaluate);

}  // namespace
}  // namespace tidepool::engine
