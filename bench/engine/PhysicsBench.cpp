#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

namespace tidepool::engine {
namespace {

constexpr int kBodies = 100;

// 50 boxes and 50 spheres in a 5 x 5 grid, four layers high, dropped onto a static ground: each column lands
// on itself and topples into its neighbours.
std::unique_ptr<World> BuildPile() {
    auto world = std::make_unique<World>();
    GameObject& ground = world->MainScene().CreateGameObject("Ground");
    ground.transform().SetPosition({0, -0.5f, 0});
    ground.AddComponent<BoxCollider>(Vector3{40, 1, 40});
    for (int i = 0; i < kBodies; ++i) {
        GameObject& go = world->MainScene().CreateGameObject("Body" + std::to_string(i));
        // 1.5 m apart: clear of each other at the start (a turned 0.8 m box spans up to 1.39 m).
        const float x = static_cast<float>(i % 5) * 1.5f - 3.f;
        const float z = static_cast<float>((i / 5) % 5) * 1.5f - 3.f;
        const float y = 1.f + static_cast<float>(i / 25) * 1.5f;
        go.transform().SetPosition({x + 0.05f * static_cast<float>(i % 3), y, z});
        go.transform().SetEulerAngles({static_cast<float>(i * 17 % 90), static_cast<float>(i * 31 % 180), 0});
        if (i % 2 == 0)
            go.AddComponent<BoxCollider>(Vector3{0.8f});
        else
            go.AddComponent<SphereCollider>(0.4f);
        go.AddComponent<Rigidbody>();
    }
    return world;
}

// One fixed step (sync, Bullet, write-back, callbacks), averaged over the first range(0) steps of fresh piles:
// 150 covers falling, piling and settling; 50 only the falling and first impacts.
void BM_PhysicsStep_100Bodies(benchmark::State& state) {
    const int stepsPerPile = static_cast<int>(state.range(0));
    std::unique_ptr<World> world = BuildPile();
    PhysicsWorld* physics = &world->System<PhysicsWorld>();
    int steps = 0;
    for (auto _ : state) {
        if (steps == stepsPerPile) {
            state.PauseTiming();
            world = BuildPile();
            physics = &world->System<PhysicsWorld>();
            steps = 0;
            state.ResumeTiming();
        }
        physics->FixedStep();
        ++steps;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PhysicsStep_100Bodies)->Arg(150)->Arg(50)->Unit(benchmark::kMicrosecond)->Iterations(3000);

}  // namespace
}  // namespace tidepool::engine
