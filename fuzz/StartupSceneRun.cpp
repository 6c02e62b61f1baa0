/*
 * Builds and steps the start-up scene on an in-memory store, with an AssetError logged instead of
 * thrown.
 */
#include "fuzz/StartupSceneRun.h"

#include <filesystem>
#include <memory>

#include "engine/core/MainThreadDispatcher.h"
#include "engine/core/World.h"
#include "engine/storage/MemorySettingsStore.h"
#include "fuzz/FuzzInput.h"
#include "game/core/StartupScene.h"
#include "sdk/remote_config/JsonFileTransport.h"

namespace tidepool::fuzz {

void RunStartupScene() {
    // Declared before the world, so it outlives the world that is built with a reference to it.
    engine::MemorySettingsStore store;
    engine::World world;
    LoadAuthored([&] {
        core::StartupSceneOptions options;
        sdk::JsonFileTransport::Simulation offline;
        offline.failEveryFetch = true;
        options.remoteConfigTransport = std::make_unique<sdk::JsonFileTransport>(
            world.System<engine::MainThreadDispatcher>(), std::filesystem::path{}, offline);
        core::BuildStartupScene(world, store, std::move(options));
        // Stepped inside LoadAuthored too, so an AssetError from a frame is handled like one from
        // building.
        world.RunFrames(3);
    });
}

}  // namespace tidepool::fuzz
