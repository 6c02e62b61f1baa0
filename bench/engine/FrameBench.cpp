// Engine frame cost on the virtual clock: world.Frame() with 1 000 live tweens, 1 000 running routines, and
// both; plus the tween step alone. One benchmark iteration is one frame. The "allocs" counter is the number
// of heap allocations per frame, which must be 0 in steady state.

#include <atomic>
#include <cstdlib>
#include <iterator>
#include <new>

#include <benchmark/benchmark.h>

#include "bench/AllocationCounter.h"

#include "engine/core/Behaviour.h"
#include "engine/core/World.h"
#include "engine/tween/TweenSystem.h"


namespace tidepool::engine {
namespace {

constexpr int kCount = 1000;

// A behaviour with one endless routine: every frame, or every 0.1 s of game time.
class Looper final : public Behaviour {
public:
    explicit Looper(bool everyFrame) : _everyFrame(everyFrame) {}
    long turns = 0;

protected:
    void Start() override { StartRoutine(Loop()); }

private:
    Routine Loop() {
        for (;;) {
            ++turns;
            if (_everyFrame)
                co_await NextFrame{};
            else
                co_await Seconds{0.1};
        }
    }
    bool _everyFrame;
};

void AddTweens(World& world, int count = kCount) {
    TweenSystem& tweens = world.System<TweenSystem>();
    for (int i = 0; i < count; ++i) {
        GameObject& go = world.MainScene().CreateGameObject("tweened");
        const float duration = 0.5f + 0.001f * static_cast<float>(i);
        const Ease ease = kBuiltInEases[static_cast<size_t>(i) % std::size(kBuiltInEases)];
        // A mix of what the game runs: moves, scales, rotations and value tweens with an update callback.
        switch (i % 4) {
            case 0:
                tweens.MoveLocal(go, {1, 2, 3}, duration).SetEase(ease).SetLoopPingPong();
                break;
            case 1:
                tweens.Scale(go, {2, 2, 2}, duration).SetEase(ease).SetLoopPingPong();
                break;
            case 2:
                tweens.RotateAroundLocal(go, Vec3::right, 30.f, duration).SetEase(ease).SetLoopClamp();
                break;
            case 3: {
                GameObject* target = &go;
                tweens
                    .Value(go, 0.f, 1.f, duration,
                           [target](float v) {
                               target->transform().SetLocalScale({v, v, v});
                           })
                    .SetEase(ease)
                    .SetLoopPingPong()
                    .SetOnCompleteOnRepeat(true)
                    .SetOnComplete([] {});
                break;
            }
        }
    }
}

void AddRoutines(World& world) {
    for (int i = 0; i < kCount; ++i)
        world.MainScene().CreateGameObject("looper").AddComponent<Looper>(i % 2 == 0);
}

void RunFrames(benchmark::State& state, World& world) {
    world.RunFrames(120);  // past the starts and the first repeats: steady state
    const long before = bench::AllocationCount();
    for (auto _ : state) world.Frame();
    state.counters["allocs"] = benchmark::Counter(static_cast<double>(bench::AllocationCount() - before),
                                                  benchmark::Counter::kAvgIterations);
}

void BM_FrameEmpty(benchmark::State& state) {
    World world;
    RunFrames(state, world);
}
BENCHMARK(BM_FrameEmpty);

void BM_FrameTweens(benchmark::State& state) {
    World world;
    AddTweens(world);
    RunFrames(state, world);
}
BENCHMARK(BM_FrameTweens);

void BM_FrameRoutines(benchmark::State& state) {
    World world;
    AddRoutines(world);
    RunFrames(state, world);
}
BENCHMARK(BM_FrameRoutines);

void BM_FrameTweensAndRoutines(benchmark::State& state) {
    World world;
    AddTweens(world);
    AddRoutines(world);
    RunFrames(state, world);
}
BENCHMARK(BM_FrameTweensAndRoutines);

// The tween system's step on its own, without the rest of the frame, for 100 to 10 000 tweens.
void BM_TweenStep(benchmark::State& state) {
    World world;
    AddTweens(world, static_cast<int>(state.range(0)));
    world.RunFrames(120);
    TweenSystem& tweens = world.System<TweenSystem>();
    const long before = bench::AllocationCount();
    for (auto _ : state) tweens.AfterUpdate();
    state.counters["allocs"] = benchmark::Counter(static_cast<double>(bench::AllocationCount() - before),
                                                  benchmark::Counter::kAvgIterations);
    benchmark::DoNotOptimize(tweens.ActiveCount());
}
BENCHMARK(BM_TweenStep)->Arg(100)->Arg(kCount)->Arg(10000);

}  // namespace
}  // namespace tidepool::engine
