// The chest room (assets/meta/chest_room.json), built into a world as at start-up; everything else it reads
// is shipped.
#include "engine/core/World.h"
#include "fuzz/FuzzInput.h"
#include "fuzz/ShippedAsset.h"
#include "game/meta/chest_room/ChestOpeningMetaMiniGameManager.h"

using namespace tidepool;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
    static const fuzz::ShippedAsset asset("meta/chest_room.json");
    asset.Write(fuzz::Text(data, size));
    engine::World world;
    return fuzz::LoadAuthored([&] { meta::chest_room::ChestOpeningMetaMiniGameManager::Build(world); });
}
