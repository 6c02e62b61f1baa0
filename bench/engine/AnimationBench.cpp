#include <benchmark/benchmark.h>

#include "engine/animation/AnimationSystem.h"
#include "engine/core/World.h"

namespace tidepool::engine {
namespace {

// A walk cycle: the body bobs and sways, a footstep event twice a loop; a second state the trigger swaps in.
const char* const kWalker = R"({
  "parameters": [{"name": "Hop", "type": "trigger"}, {"name": "Direction", "type": "float", "default": 1}],
  "layers": [{"states": [
    {"name": "Walk", "length": 0.75, "loop": true, "speedParameter": "Direction",
     "tracks": [{"property": "localPosition", "keys": [{"time": 0, "value": [0, 0, 0]}, {"time": 0.375, "value": [0, 0.1, 0]},
                                                       {"time": 0.75, "value": [0, 0, 0]}]},
                {"path": "Body", "property": "localEulerAngles", "keys": [{"time": 0, "value": [0, 0, -5]},
                                                                          {"time": 0.75, "value": [0, 0, 5]}]}],
     "events": [{"time": 0.2, "handler": "Step", "key": "left"}, {"time": 0.575, "handler": "Step", "key": "right"}]},
    {"name": "Hop", "length": 0.3, "events": [{"time": 0.3, "handler": "Landed"}]}],
   "transitions": [{"from": "Walk", "to": "Hop", "trigger": "Hop"}, {"from": "Hop", "to": "Walk", "exitTime": 1}]}]})";

class Footsteps final : public Behaviour {
public:
    void OnAnimationEvent(std::string_view, std::string_view) override { ++heard; }
    long heard = 0;
};

// The animation phase alone for `range(0)` walkers, each on its own speed so events spread over frames.
void BM_AnimationPhase(benchmark::State& state) {
    World world;
    const auto controller = AnimatorController::FromJson(ParseJson(kWalker, "bench/walker.json"));
    std::vector<Animator*> animators;
    for (int i = 0; i < state.range(0); ++i) {
        GameObject& walker = world.MainScene().CreateGameObject("Walker");
        world.MainScene().CreateGameObject("Body", &walker.transform());
        Animator& animator = walker.AddComponent<Animator>();
        animator.SetController(controller);
        animator.SetSpeed(0.8f + 0.05f * static_cast<float>(i % 9));
        walker.AddComponent<Footsteps>();
        animators.push_back(&animator);
    }
    world.RunFrames(2);
    AnimationSystem& system = world.System<AnimationSystem>();
    long frame = 0;
    for (auto _ : state) {
        // Now and then one walker hops, so transitions are part of the cost.
        animators[static_cast<size_t>(frame++ % state.range(0))]->SetTrigger("Hop");
        system.AfterUpdate();
    }
    state.counters["per animator"] =
        benchmark::Counter(static_cast<double>(state.iterations() * state.range(0)),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_AnimationPhase)->Arg(200)->Arg(2000)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace tidepool::engine
