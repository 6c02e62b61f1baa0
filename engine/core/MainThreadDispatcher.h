#pragma once

#include <functional>
#include <mutex>
#include <vector>

#include "engine/core/WorldSystem.h"

namespace tidepool::engine {

// Runs work on the main thread at the start of the input phase: answers from worker threads (HTTP, SDK
// callbacks) and SDK notifications due after a delay in real time (so a paused game still hears them).
// Post may be called from any thread; everything runs on the thread that runs the frames.
class MainThreadDispatcher final : public WorldSystem {
public:
    using WorldSystem::WorldSystem;

    int Order() const override { return -1000; }
    void Input() override { RunDue(); }

    void Post(std::function<void()> work);
    // Runs once the world's real time has advanced by at least this many seconds (from the main thread's
    // point of view at the time of the call, or the next frame's if called from another thread).
    void PostAfter(double realSeconds, std::function<void()> work);
    void RunDue();
    size_t PendingCount() const;

private:
    struct Item {
        double dueAt;  // negative: "as soon as possible", resolved on the main thread
        double delay;
        unsigned long long order;
        std::function<void()> work;
    };

    mutable std::mutex _mutex;
    std::vector<Item> _items;
    unsigned long long _nextOrder = 0;
};

}  // namespace tidepool::engine
