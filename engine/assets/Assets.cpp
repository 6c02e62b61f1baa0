/*
 * Resolves asset paths against a root looked up afresh on each call; an empty environment variable
 * counts as unset.
 */
#include "engine/assets/Assets.h"

#include <cstdlib>

namespace tidepool::engine::Assets {

std::filesystem::path Root() {
    if (const char* overridden = std::getenv("TIDEPOOL_ASSETS"); overridden && *overridden) return overridden;
    return TIDEPOOL_ASSET_DIR;
}

std::filesystem::path Path(std::string_view relative) { return Root() / std::filesystem::path(relative); }

}  // namespace tidepool::engine::Assets
