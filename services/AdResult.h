#pragma once

#include <string_view>

namespace tidepool::services {

// How a show ended. The names go into analytics event names exactly as spelled.
enum class AdResult { NONE = 0, CLOSE = 1, ERROR = 2, REWARD = 3 };

std::string_view ToString(AdResult result);

}  // namespace tidepool::services
