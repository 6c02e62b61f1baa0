#pragma once

#include <string_view>

namespace tidepool::services {

// Load state of one ad unit. The names go into analytics event names exactly as spelled.
enum class AdRequestStatus { NONE = 0, REQUESTING = 1, NO_FILL = 2, FILLED = 3, ERROR = 4 };

std::string_view ToString(AdRequestStatus status);

}  // namespace tidepool::services
