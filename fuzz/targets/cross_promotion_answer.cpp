// The cross-promotion service's answer: untrusted bytes from the network.
#include "fuzz/FuzzInput.h"
#include "services/CrossPromotionRecords.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
    tidepool::services::ParseCrossPromotionResponse(tidepool::fuzz::Text(data, size));
    return 0;
}
