#pragma once

#include <chrono>

namespace tidepool::engine {

// Where the frame loop gets real time from.
class Clock {
public:
    virtual ~Clock() = default;
    // Called once at the start of every frame; returns the real seconds since the previous frame.
    virtual double AdvanceFrame() = 0;
    // Real seconds since the clock started, as of the current frame.
    virtual double Elapsed() const = 0;
};

// Exactly 1/60 s a frame, so the same seed and inputs always give the same game (tests, bots, headless runs).
class VirtualClock final : public Clock {
public:
    static constexpr double kFrameSeconds = 1.0 / 60.0;

    double AdvanceFrame() override {
        const double delta = kFrameSeconds + _pendingExtra;
        _pendingExtra = 0;
        _elapsed += delta;
        return delta;
    }
    double Elapsed() const override { return _elapsed; }
    // Adds a gap before the next frame, as if the game had been paused or in the background.
    void AddPause(double seconds) { _pendingExtra += seconds; }

private:
    double _elapsed = 0;
    double _pendingExtra = 0;
};

class RealClock final : public Clock {
public:
    RealClock() : _start(std::chrono::steady_clock::now()), _last(_start) {}

    double AdvanceFrame() override {
        const auto now = std::chrono::steady_clock::now();
        const double delta = std::chrono::duration<double>(now - _last).count();
        _last = now;
        return _first ? (_first = false, VirtualClock::kFrameSeconds) : delta;
    }
    double Elapsed() const override { return std::chrono::duration<double>(_last - _start).count(); }

private:
    std::chrono::steady_clock::time_point _start;
    std::chrono::steady_clock::time_point _last;
    bool _first = true;
};

}  // namespace tidepool::engine
