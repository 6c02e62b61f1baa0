// The stage of the reward bubbles and key slots (assets/ui/floating_overlays.json), built into a scene as at
// start-up.
#include "engine/core/World.h"
#include "fuzz/FuzzInput.h"
#include "fuzz/ShippedAsset.h"
#include "game/ui/overlays/Floating3DItemOverlayUIsHandler.h"

using namespace tidepool;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
    static const fuzz::ShippedAsset asset("ui/floating_overlays.json");
    asset.Write(fuzz::Text(data, size));
    engine::World world;
    return fuzz::LoadAuthored([&] { ui::Floating3DItemOverlayUIsHandler::Build(world.MainScene()); });
}
