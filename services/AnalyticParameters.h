#pragma once

#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace tidepool::services {

// A parameter value of an analytics event. The analytics back ends accept only some of these types (Firebase:
// text, float, double, int, long); bool is here because callers may pass it and must hear about it.
using AnalyticValue = std::variant<int, long long, float, double, bool, std::string>;
// Named parameters in the order they were added; that order reaches the back ends.
using AnalyticParameters = std::vector<std::pair<std::string, AnalyticValue>>;

}  // namespace tidepool::services
