/*
 * Checks which handlers an event calls when subscriptions change between raises or inside one.
 * Subscribe returns a Subscription that keeps the handler attached until it is reset or destroyed,
 * so the tests hold on to the result. The recorded calls show that a raise works on the handlers
 * present when it began.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/core/Event.h"

namespace tidepool::engine {
namespace {

TEST(Event, HandlersRunInSubscriptionOrderAndTwiceWhenSubscribedTwice) {
    Event<int> scored;
    std::vector<int> calls;
    auto a = scored.Subscribe([&](int v) { calls.push_back(v * 10 + 1); });
    auto b = scored.Subscribe([&](int v) { calls.push_back(v * 10 + 2); });
    auto again = scored.Subscribe([&](int v) { calls.push_back(v * 10 + 1); });
    scored.Raise(3);
    // With v = 3 the handlers push 31, 32 and 31, so equal handlers are not merged.
    EXPECT_EQ(calls, (std::vector<int>{31, 32, 31}));
    EXPECT_EQ(scored.SubscriberCount(), 3);
}

TEST(Event, ChangesDuringARaiseWaitForTheNextRaise) {
    Event<> fired;
    std::vector<char> calls;
    Subscription late, b;
    auto a = fired.Subscribe([&] {
        calls.push_back('a');
        b.Reset();  // unsubscribed during the raise: still called by this one
        // Without the check, the second raise would subscribe again and replace the handler held
        // in late.
        if (!late.IsActive()) late = fired.Subscribe([&] { calls.push_back('l'); });
    });
    b = fired.Subscribe([&] { calls.push_back('b'); });
    fired.Raise();
    EXPECT_EQ(calls, (std::vector<char>{'a', 'b'}));
    calls.clear();
    fired.Raise();
    EXPECT_EQ(calls, (std::vector<char>{'a', 'l'}));
}

TEST(Event, ReentrantRaiseSeesOnlyItsOwnSubscribers) {
    Event<int> e;
    std::vector<int> calls;
    Subscription second;
    auto first = e.Subscribe([&](int depth) {
        calls.push_back(depth);
        // Only the outer raise starts another; without this test the nested Raise(1) would call
        // itself without end.
        if (depth == 0) {
            second = e.Subscribe([&](int d) { calls.push_back(100 + d); });
            e.Raise(1);  // nested raise started after the subscription: includes it
        }
    });
    e.Raise(0);
    // The outer raise adds 0, the nested one 1 and 101. If the outer raise also reached the new
    // handler, 100 would follow.
    EXPECT_EQ(calls, (std::vector<int>{0, 1, 101}));
}

TEST(Event, SubscriptionEndsWithItsOwnerAndOutlivesTheEvent) {
    int calls = 0;
    auto e = std::make_unique<Event<>>();
    {
        Subscriptions group;
        group += e->Subscribe([&] { ++calls; });
        group += e->Subscribe([&] { ++calls; });
        e->Raise();
    }
    e->Raise();
    EXPECT_EQ(calls, 2);
    Subscription orphan = e->Subscribe([&] { ++calls; });
    e.reset();
    orphan.Reset();  // the event is gone: nothing to do, no crash
    EXPECT_FALSE(orphan.IsActive());
}

TEST(Event, HandlerMayDestroyTheEventsOwnerWhileItRuns) {
    struct Owner {
        Event<> changed;
    };
    auto owner = std::make_unique<Owner>();
    int after = 0;
    // The event is destroyed while its own Raise is still running, and next must be called all the
    // same.
    auto kill = owner->changed.Subscribe([&] { owner.reset(); });
    auto next = owner->changed.Subscribe([&] { ++after; });
    owner->changed.Raise();
    EXPECT_EQ(owner, nullptr);
    EXPECT_EQ(after, 1);
}

}  // namespace
}  // namespace tidepool::engine
