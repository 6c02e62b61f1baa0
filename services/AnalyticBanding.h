#pragma once

#include <optional>
#include <vector>

namespace tidepool::services {

// The band a value falls in, given ascending thresholds: the last threshold at or below the value; none below
// the first threshold.
std::optional<size_t> ChooseBand(int value, const std::vector<int>& thresholds);

}  // namespace tidepool::services
