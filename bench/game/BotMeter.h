#pragma once

#include <chrono>
#include <memory>

#include "engine/core/Behaviour.h"

namespace tidepool::bench {

// What the bot itself costs a frame: its time and heap allocations, which a player's finger would not. Two
// probes bracket the bot's behaviour in the update order (behaviours update in the order they were enabled,
// so a probe enabled just before the bot and one just after it run right around it) and add up what
// happens between them.
class BotMeter {
public:
    class Probe final : public engine::Behaviour {
    public:
        Probe(std::shared_ptr<BotMeter> meter, bool opens) : _meter(std::move(meter)), _opens(opens) {}

    protected:
        void Update() override { _opens ? _meter->Open() : _meter->Close(); }

    private:
        std::shared_ptr<BotMeter> _meter;
        bool _opens;
    };

    // Totals since the start.
    std::chrono::steady_clock::duration Time() const { return _time; }
    long Allocations() const { return _allocations; }

private:
    void Open();
    void Close();

    std::chrono::steady_clock::time_point _openedAt;
    long _allocationsAtOpen = 0;
    bool _open = false;
    std::chrono::steady_clock::duration _time{};
    long _allocations = 0;
};

}  // namespace tidepool::bench
