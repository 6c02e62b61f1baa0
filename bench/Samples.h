#pragma once

#include <chrono>
#include <cstddef>
#include <vector>

namespace tidepool::bench {

// Durations a benchmark timed one by one (frames, loads, writes), for the figures a mean hides: the median,
// the 99th percentile and the worst. Room for the expected count is made up front, so adding a sample does
// not allocate inside a measured loop.
class Samples {
public:
    explicit Samples(size_t expected) { _micros.reserve(expected); }

    void Add(std::chrono::nanoseconds duration) {
        _micros.push_back(std::chrono::duration<double, std::micro>(duration).count());
        _sorted = false;
    }
    size_t Count() const { return _micros.size(); }
    bool Empty() const { return _micros.empty(); }

    // In microseconds; 0 when there is no sample. The percentile is the nearest rank: the smallest sample
    // that at least that share of the samples does not exceed.
    double Percentile(double share);
    double Median() { return Percentile(0.5); }
    double P99() { return Percentile(0.99); }
    double Max() { return Percentile(1.0); }
    double Mean() const;

private:
    std::vector<double> _micros;
    bool _sorted = true;
};

}  // namespace tidepool::bench
