#pragma once

#include <filesystem>
#include <string_view>

namespace tidepool::engine::Assets {

// The folder authored content is read from: $TIDEPOOL_ASSETS when set, else the source tree's assets/.
std::filesystem::path Root();
std::filesystem::path Path(std::string_view relative);

}  // namespace tidepool::engine::Assets
