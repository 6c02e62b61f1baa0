/*
 * Checks that work posted from another thread runs inside world.Frame() on the calling thread, and
 * that delays follow real time, not game time.
 */
#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "engine/core/MainThreadDispatcher.h"
#include "engine/core/World.h"

namespace tidepool::engine {
namespace {

TEST(MainThreadDispatcher, RunsPostedWorkOnTheFrameThreadInRealTimeOrder) {
    World world;
    auto& dispatcher = world.System<MainThreadDispatcher>();
    std::vector<int> order;
    const auto mainThread = std::this_thread::get_id();
    bool onMain = true;
    std::thread worker([&] { dispatcher.Post([&] { onMain = std::this_thread::get_id() == mainThread; order.push_back(1); }); });
    // Joining here makes sure the work is queued before the first frame runs.
    worker.join();
    dispatcher.PostAfter(0.5, [&] { order.push_back(3); });
    dispatcher.PostAfter(0.1, [&] { order.push_back(2); });
    world.Time().SetTimeScale(0.f);  // real-time delays go on while the game is paused
    world.Frame();
    EXPECT_EQ(order, (std::vector<int>{1}));
    EXPECT_TRUE(onMain);
    // Seven frames make 0.117 s, past 0.1 but short of 0.5; thirty more reach 0.617 s.
    world.RunFrames(6);
    EXPECT_EQ(order, (std::vector<int>{1, 2}));
    world.RunFrames(30);
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(dispatcher.PendingCount(), 0u);
}

}  // namespace
}  // namespace tidepool::engine
