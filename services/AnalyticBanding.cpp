/*
 * Walks the thresholds until one exceeds the value, so 7 against {0, 5, 10} gives band 1.
 */
#include "services/AnalyticBanding.h"

namespace tidepool::services {

std::optional<size_t> ChooseBand(int value, const std::vector<int>& thresholds) {
    std::optional<size_t> band;
    for (size_t i = 0; i < thresholds.size() && thresholds[i] <= value; ++i) band = i;
    return band;
}

}  // namespace tidepool::services
