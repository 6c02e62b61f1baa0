// The SDK stand-ins' settings a person writes to <data>/sdk/settings.json. Unreadable settings fall back to
// the defaults, so nothing may leave the loader.
#include "fuzz/FuzzInput.h"
#include "sdk/common/SdkEnvironment.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
    tidepool::fuzz::WriteScratchFile("sdk/settings.json", tidepool::fuzz::Text(data, size));
    tidepool::sdk::SdkEnvironment::Load(tidepool::fuzz::ScratchFolder());
    return 0;
}
