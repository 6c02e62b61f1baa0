// The render cost of a frame of the game at the phone's 540 x 960 in software: Mesa's llvmpipe through an
// offscreen context, no GPU. The scene is the whole start-up scene with a Crossy Sharks level that the
// winning bot has played for a few seconds (sharks in their lanes, a swimmer on its way, the game panel on
// top). One iteration draws that frame again, every camera and canvas, and waits until the drawing is done.
// Run the release build: build/release/bench/tidepool_render_bench

#include <memory>
#include <string>

#include <benchmark/benchmark.h>

#include "bots/Autoplayer.h"
#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "engine/render/RenderSystem.h"
#include "game/minigames/crossy_sharks/CrossySharksTemplate.h"
#include "render_gl/GlRenderer.h"
#include "render_gl/OffscreenGl.h"
#include "tests/game/GameTestWorld.h"

namespace tidepool {
namespace {

void BM_RenderCrossySharksFrame(benchmark::State& state) {
    engine::Log::SetConsoleEnabled(false);
    std::string error;
    // Made first, so that it outlives the world whose renderer holds OpenGL objects.
    std::unique_ptr<render_gl::OffscreenGl> context = render_gl::OffscreenGl::Create(error);
    if (!context) {
        state.SkipWithError(error.c_str());
        return;
    }
    testing::GameTestWorld::Options options;
    options.miniGames.push_back(minigames::crossy_sharks::CrossySharksTemplate::Registration());
    options.levelOrder = std::vector<core::LevelIDs>{core::LevelIDs::Aa};
    testing::GameTestWorld game(options);
    auto owned = std::make_unique<render_gl::GlRenderer>(render_gl::GlRenderer::Options{});
    render_gl::GlRenderer& renderer = *owned;
    game.World().System<engine::RenderSystem>().SetRenderer(std::move(owned));
    game.World()
        .MainScene()
        .CreateGameObject("Autoplayer")
        .AddComponent<bots::Autoplayer>(bots::BotMode::Win, 1);
    game.RunFor(3);

    for (auto _ : state) {
        renderer.RenderFrame(game.World());
        renderer.Finish();
    }
    const render_gl::GlRenderer::FrameStats& stats = renderer.LastFrameStats();
    state.counters["cameras"] = stats.cameras;
    state.counters["meshes"] = stats.meshesDrawn;
    state.counters["culled"] = stats.meshesCulled;
    state.counters["draw_calls"] = stats.drawCalls;
    state.SetLabel(context->RendererName() + ", " + std::to_string(game.World().Screen().width) + "x" +
                   std::to_string(game.World().Screen().height));
}
BENCHMARK(BM_RenderCrossySharksFrame)
    ->Unit(benchmark::kMillisecond)
    // llvmpipe draws on its own threads: the wall time is the frame's cost.
    ->UseRealTime()
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

}  // namespace
}  // namespace tidepool
