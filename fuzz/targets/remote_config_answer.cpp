// The remote-configuration answer as it arrives from the network or the answer file: untrusted bytes.
#include <cstdlib>
#include <string>

#include "fuzz/FuzzInput.h"
#include "sdk/remote_config/RemoteConfiguration.h"

using tidepool::sdk::RemoteConfiguration;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
    std::string error;
    const auto config = RemoteConfiguration::Parse(tidepool::fuzz::Text(data, size), error);
    if (!config) {
        if (error.empty()) std::abort();  // a refused answer always says why
        return 0;
    }
    for (const std::string& key : config->Keys()) {
        config->GetString(key, "");
        config->GetInt(key, 0);
        config->GetFloat(key, 0.f);
        config->GetBool(key, false);
        config->GetLong(key, 0);
    }
    // What the client keeps between runs must read back as the same configuration.
    const auto kept = RemoteConfiguration::Parse(config->ToAnswer(), error);
    if (!kept || kept->AssignmentId() != config->AssignmentId() || kept->Keys() != config->Keys())
        std::abort();
    return 0;
}
