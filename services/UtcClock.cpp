/*
 * Adds the world's elapsed real seconds to the fixed start, cut to whole system clock ticks.
 */
#include "services/UtcClock.h"

#include "engine/core/FrameTime.h"

namespace tidepool::services {

UtcClock::TimePoint WorldUtcClock::Now() const {
    return _start + std::chrono::duration_cast<std::chrono::system_clock::duration>(
                        std::chrono::duration<double>(_time.RealtimeExact()));
}

}  // namespace tidepool::services
