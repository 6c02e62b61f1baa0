#include "bench/game/BotMeter.h"

#include "bench/AllocationCounter.h"

namespace tidepool::bench {

void BotMeter::Open() {
    _open = true;
    _allocationsAtOpen = AllocationCount();
    _openedAt = std::chrono::steady_clock::now();
}

void BotMeter::Close() {
    // The closing probe can run without the opening one in the first frame they take part in.
    if (!_open) return;
    _open = false;
    _time += std::chrono::steady_clock::now() - _openedAt;
    _allocations += AllocationCount() - _allocationsAtOpen;
}

}  // namespace tidepool::bench
