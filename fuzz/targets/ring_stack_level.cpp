// One Ring Stack level file (assets/minigames/ring_stack/variants/*.json), named by the shipped layouts.
#include <fstream>

#include <nlohmann/json.hpp>

#include "engine/assets/Assets.h"
#include "fuzz/FuzzInput.h"
#include "game/minigames/ring_stack/RingStackLayouts.h"

using namespace tidepool;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
    // Prepared on the first input and reused: the shipped layouts, with their variants list cut
    // down to level.json alone.
    static const std::filesystem::path layouts = [] {
        nlohmann::json shipped =
            nlohmann::json::parse(std::ifstream(minigames::ring_stack::RingStackLayouts::DefaultPath()));
        shipped["variants"] = nlohmann::json::array({"level.json"});
        return fuzz::WriteScratchFile("ring_stack/layouts.json", shipped.dump());
    }();
    // Must come before Load, so that the level file beside the layouts holds this input and not
    // the previous one.
    fuzz::WriteScratchFile("ring_stack/level.json", fuzz::Text(data, size));
    return fuzz::LoadAuthored([] { minigames::ring_stack::RingStackLayouts::Load(layouts); });
}
