// The built-in ad settings (assets/remote_config/RCDefaultValues.json). The loader keeps the values from
// code on any fault, so nothing may leave it.
#include "fuzz/FuzzInput.h"
#include "remote_config/RCDefaultValues.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
    tidepool::remote_config::RCDefaultValues::LoadData(
        tidepool::fuzz::WriteScratchFile("RCDefaultValues.json", tidepool::fuzz::Text(data, size)));
    return 0;
}
