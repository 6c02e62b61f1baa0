// Ring Stack's layouts (assets/minigames/ring_stack/layouts.json), beside the shipped level files it names.
#include "engine/assets/Assets.h"
#include "fuzz/FuzzInput.h"
#include "game/minigames/ring_stack/RingStackLayouts.h"

using namespace tidepool;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
    // A static initializer runs once per process; making the link again for a second input would
    // throw, because the path already exists.
    static const bool shippedLevels = [] {
        std::filesystem::create_directories(fuzz::ScratchFolder() / "ring_stack");
        std::filesystem::create_directory_symlink(engine::Assets::Path("minigames/ring_stack/variants"),
                                                  fuzz::ScratchFolder() / "ring_stack/variants");
        return true;
    }();
    (void)shippedLevels;
    // Only layouts.json is rewritten for each input; the linked variants folder beside it stays as
    // it is.
    return fuzz::LoadAuthoredFile(data, size, "ring_stack/layouts.json",
                                  &minigames::ring_stack::RingStackLayouts::Load);
}
