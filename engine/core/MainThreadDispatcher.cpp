/*
 * Queues closures under a mutex and runs the due ones in RunDue, outside the lock. A delay starts
 * counting at the first RunDue that sees the item, because the clock is read only there.
 */
#include "engine/core/MainThreadDispatcher.h"

#include <algorithm>
#include <exception>

#include "engine/core/World.h"
#include "engine/log/Log.h"

namespace tidepool::engine {

void MainThreadDispatcher::Post(std::function<void()> work) { PostAfter(0.0, std::move(work)); }

void MainThreadDispatcher::PostAfter(double realSeconds, std::function<void()> work) {
    std::lock_guard lock(_mutex);
    _items.push_back({-1.0, std::max(0.0, realSeconds), _nextOrder++, std::move(work)});
}

void MainThreadDispatcher::RunDue() {
    const double now = world().Time().RealtimeExact();
    std::vector<Item> due;
    {
        std::lock_guard lock(_mutex);
        for (Item& item : _items)
            if (item.dueAt < 0) item.dueAt = now + item.delay;
        // Items still waiting stay in front and the due ones gather at the back, where they are
        // cut off in one piece.
        auto split = std::stable_partition(_items.begin(), _items.end(),
                                           [now](const Item& i) { return i.dueAt > now + 1e-9; });
        due.assign(std::make_move_iterator(split), std::make_move_iterator(_items.end()));
        _items.erase(split, _items.end());
    }
    std::sort(due.begin(), due.end(), [](const Item& a, const Item& b) {
        return a.dueAt != b.dueAt ? a.dueAt < b.dueAt : a.order < b.order;
    });
    // The lock is released by now, so work may post more; that waits for the next RunDue. A logged
    // std::exception doesn't keep later items from running.
    for (Item& item : due) {
        try {
            item.work();
        } catch (const std::exception& e) {
            Log::Exception(std::string("Main-thread work failed: ") + e.what());
        }
    }
}

size_t MainThreadDispatcher::PendingCount() const {
    std::lock_guard lock(_mutex);
    return _items.size();
}

}  // namespace tidepool::engine
