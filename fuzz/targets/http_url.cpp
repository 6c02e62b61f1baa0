// The remote-configuration endpoint a person types (TIDEPOOL_REMOTE_CONFIG, --remote-config).
#include <cstdlib>
#include <string>

#include "fuzz/FuzzInput.h"
#include "sdk/remote_config/HttpUrl.h"

using tidepool::sdk::HttpUrl;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
    std::string error;
    const auto url = HttpUrl::Parse(tidepool::fuzz::Text(data, size), error);
    if (!url) {
        if (error.empty()) std::abort();
        return 0;
    }
    // An accepted address prints as one that parses to the same endpoint.
    const auto again = HttpUrl::Parse(url->ToString(), error);
    if (!again || again->host != url->host || again->port != url->port || again->path != url->path)
        std::abort();
    url->HostHeader();
    return 0;
}
