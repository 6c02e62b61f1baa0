#include <benchmark/benchmark.h>

#include "engine/core/World.h"
#include "engine/physics2d/BoxCollider2D.h"
#include "engine/physics2d/CircleCollider2D.h"
#include "engine/physics2d/Collision2D.h"
#include "engine/physics2d/DestructibleGround2D.h"
#include "engine/physics2d/PhysicsWorld2D.h"
#include "engine/physics2d/Rigidbody2D.h"

namespace tidepool::engine {
namespace {

// Hears every collision, so the step has to gather contact points for each touching pair.
class CollisionCounter final : public Behaviour {
public:
    void OnCollisionStay2D(const Collision2D& c) override { points += c.contactCount(); }
    int points = 0;
};

void AddWall(World& world, Vector2 center, Vector2 size) {
    GameObject& go = world.MainScene().CreateGameObject("Wall");
    go.transform().SetPosition(Vector3{center, 0});
    go.AddComponent<BoxCollider2D>().SetSize(size);
}

// 200 circles of radius 0.2 poured into a 6 x 12 box, kept awake so that every step does the full work.
void FillBox(World& world, bool listeners) {
    AddWall(world, {0, -0.5f}, {7, 1});
    AddWall(world, {-3.5f, 6}, {1, 13});
    AddWall(world, {3.5f, 6}, {1, 13});
    for (int i = 0; i < 200; ++i) {
        GameObject& ball = world.MainScene().CreateGameObject("Ball");
        ball.transform().SetPosition(
            {-2.5f + 0.5f * static_cast<float>(i % 11), 0.5f + 0.5f * static_cast<float>(i / 11), 0});
        ball.AddComponent<Rigidbody2D>().SetSleepingAllowed(false);
        ball.AddComponent<CircleCollider2D>().SetRadius(0.2f);
        if (listeners) ball.AddComponent<CollisionCounter>();
    }
    world.RunFor(2.0);  // let the pile form: the measured steps are full of contacts
}

void StepBox(benchmark::State& state, bool listeners) {
    World world;
    FillBox(world, listeners);
    auto& physics = world.System<PhysicsWorld2D>();
    for (auto _ : state) physics.FixedStep();
    state.SetLabel("200 circles in a box, one fixed step");
}

void BM_Physics2DStep200Circles(benchmark::State& state) {
    StepBox(state, false);
}
void BM_Physics2DStep200CirclesWithListeners(benchmark::State& state) {
    StepBox(state, true);
}
BENCHMARK(BM_Physics2DStep200Circles)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Physics2DStep200CirclesWithListeners)->Unit(benchmark::kMicrosecond);

// One finger-stroke segment per frame over a phone-sized sand mass (10 x 16 units), as a digging level
// sees it: each erase rebuilds the loops it touched and re-triangulates the cells it touched.
void BM_DestructibleGroundErase(benchmark::State& state) {
    World world;
    GameObject& go = world.MainScene().CreateGameObject("Sand");
    auto& ground = go.AddComponent<DestructibleGround2D>();
    const std::vector<GroundPolygon> sand{GroundPolygon{{{-5, -8}, {5, -8}, {5, 8}, {-5, 8}}, {}}};
    ground.SetGround(sand);
    int stroke = 0;
    Vector2 last{-4.5f, 7.5f};
    for (auto _ : state) {
        // A zigzag down the sand, 0.15 units a frame, 0.8 units wide, rows 1.2 apart.
        const int row = stroke / 60;
        const float t = static_cast<float>(stroke % 60 + 1) / 60.f;
        const Vector2 next{row % 2 ? 4.5f - 9.f * t : -4.5f + 9.f * t, 7.5f - 1.2f * static_cast<float>(row)};
        ground.EraseCapsule(last, next, 0.4f);
        benchmark::DoNotOptimize(ground.Triangles().data());
        last = next;
        if (++stroke == 60 * 12) {
            state.PauseTiming();
            ground.SetGround(sand);
            stroke = 0;
            last = {-4.5f, 7.5f};
            state.ResumeTiming();
        }
    }
    state.SetLabel("one stroke segment erased, loops and mesh rebuilt");
}
BENCHMARK(BM_DestructibleGroundErase)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace tidepool::engine
