#pragma once

#include <functional>
#include <utility>
#include <vector>

namespace tidepool::engine {

// Keeps one event handler subscribed for as long as it lives. Objects hold their subscriptions as members so
// that a handler can never be called after its object has died.
class [[nodiscard]] Subscription {
public:
    Subscription() = default;
    explicit Subscription(std::function<void()> unsubscribe) : _unsubscribe(std::move(unsubscribe)) {}
    Subscription(Subscription&& other) noexcept : _unsubscribe(std::exchange(other._unsubscribe, nullptr)) {}
    Subscription& operator=(Subscription&& other) noexcept {
        if (this != &other) {
            Reset();
            _unsubscribe = std::exchange(other._unsubscribe, nullptr);
        }
        return *this;
    }
    Subscription(const Subscription&) = delete;
    Subscription& operator=(const Subscription&) = delete;
    ~Subscription() { Reset(); }

    void Reset() {
        if (auto unsubscribe = std::exchange(_unsubscribe, nullptr)) unsubscribe();
    }
    bool IsActive() const { return static_cast<bool>(_unsubscribe); }

private:
    std::function<void()> _unsubscribe;
};

// A group of subscriptions taken together and dropped together (for example everything a mini-game listens
// to while it is active).
class Subscriptions {
public:
    Subscriptions& operator+=(Subscription subscription) {
        _items.push_back(std::move(subscription));
        return *this;
    }
    void Clear() { _items.clear(); }
    bool Empty() const { return _items.empty(); }
    size_t Size() const { return _items.size(); }

private:
    std::vector<Subscription> _items;
};

}  // namespace tidepool::engine
