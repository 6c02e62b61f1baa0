#include "bench/Samples.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace tidepool::bench {

// Sorts the samples in place on first use; Add clears the flag.
double Samples::Percentile(double share) {
    if (_micros.empty()) return 0.0;
    if (!_sorted) {
        std::sort(_micros.begin(), _micros.end());
        _sorted = true;
    }
    // With 10 samples, a share of 0.99 gives rank 10, index 9; the clamp lifts a share of 0 to
    // rank 1.
    const auto rank = static_cast<size_t>(std::ceil(share * static_cast<double>(_micros.size())));
    return _micros[std::clamp<size_t>(rank, 1, _micros.size()) - 1];
}

double Samples::Mean() const {
    if (_micros.empty()) return 0.0;
    return std::accumulate(_micros.begin(), _micros.end(), 0.0) / static_cast<double>(_micros.size());
}

}  // namespace tidepool::bench
