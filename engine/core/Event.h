#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Subscription.h"

namespace tidepool::engine {

// A multicast event raised synchronously. Handlers run in subscription order; a handler subscribed twice runs
// twice. A raise calls exactly the handlers that were subscribed when it began: one subscribed during the
// raise waits for the next raise, and one unsubscribed during the raise is still called by it.
template <class... Args>
class Event {
public:
    using Handler = std::function<void(Args...)>;

    Event() = default;
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;
    ~Event() = default;

    [[nodiscard]] Subscription Subscribe(Handler handler) {
        auto slot = std::make_unique<Slot>();
        slot->handler = std::move(handler);
        slot->addedAt = _state->serial;
        slot->id = ++_state->nextId;
        const uint64_t id = slot->id;
        _state->slots.push_back(std::move(slot));
        std::weak_ptr<State> weak = _state;
        return Subscription([weak, id] {
            if (auto state = weak.lock()) state->Remove(id);
        });
    }

    void Raise(Args... args) const {
        std::shared_ptr<State> state = _state;  // the owner may die inside a handler
        const uint64_t raise = ++state->serial;
        ++state->depth;
        const size_t count = state->slots.size();
        for (size_t i = 0; i < count; ++i) {
            Slot& slot = *state->slots[i];
            if (slot.addedAt < raise && slot.removedAt >= raise) slot.handler(args...);
        }
        if (--state->depth == 0) state->Compact();
    }

    bool HasSubscribers() const {
        for (const auto& slot : _state->slots)
            if (slot->removedAt == kNever) return true;
        return false;
    }
    int SubscriberCount() const {
        int n = 0;
        for (const auto& slot : _state->slots) n += slot->removedAt == kNever ? 1 : 0;
        return n;
    }

private:
    static constexpr uint64_t kNever = UINT64_MAX;

    struct Slot {
        Handler handler;
        uint64_t id = 0;
        uint64_t addedAt = 0;
        uint64_t removedAt = kNever;
    };

    struct State {
        // Slots live behind pointers so a handler that subscribes during a raise cannot move the one running.
        std::vector<std::unique_ptr<Slot>> slots;
        uint64_t serial = 0;
        uint64_t nextId = 0;
        int depth = 0;

        void Remove(uint64_t id) {
            for (auto& slot : slots) {
                if (slot->id == id && slot->removedAt == kNever) {
                    slot->removedAt = serial;
                    break;
                }
            }
            if (depth == 0) Compact();
        }
        void Compact() {
            std::erase_if(slots, [](const std::unique_ptr<Slot>& s) { return s->removedAt != kNever; });
        }
    };

    std::shared_ptr<State> _state = std::make_shared<State>();
};

}  // namespace tidepool::engine
