#pragma once

#include <chrono>

namespace tidepool::engine {
class FrameTime;
}

namespace tidepool::services {

// Where the services layer gets UTC dates from (the session and day counters).
class UtcClock {
public:
    using TimePoint = std::chrono::system_clock::time_point;
    virtual ~UtcClock() = default;
    virtual TimePoint Now() const = 0;
};

// UTC time that advances with the world's real time from a fixed start: with the virtual clock a test can
// start a day before a month end and stay in the background for exactly 60 seconds.
class WorldUtcClock final : public UtcClock {
public:
    WorldUtcClock(const engine::FrameTime& time, TimePoint start) : _time(time), _start(start) {}

    TimePoint Now() const override;

private:
    const engine::FrameTime& _time;
    TimePoint _start;
};

}  // namespace tidepool::services
