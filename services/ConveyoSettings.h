#pragma once

#include <filesystem>

namespace tidepool::services {

// The layer's own switches (data asset "ConveyoSettings"): logging, and production, which says whether the
// facade builds the production services (true) or the development set that simulates them (false).
struct ConveyoSettings {
    bool logging = true;
    bool production = true;

    // A missing file gives the built-in values; a broken one too, with an error in the log.
    static ConveyoSettings Load(const std::filesystem::path& file);
};

}  // namespace tidepool::services
