// The services layer's own switches (assets/services/conveyo_settings.json). The loader keeps the built-in
// values on any fault, so nothing may leave it.
#include "fuzz/FuzzInput.h"
#include "services/ConveyoSettings.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
    tidepool::services::ConveyoSettings::Load(
        tidepool::fuzz::WriteScratchFile("conveyo_settings.json", tidepool::fuzz::Text(data, size)));
    return 0;
}
