#pragma once

#include <utility>
#include <vector>

#include "engine/core/World.h"
#include "engine/input/EventSystem.h"
#include "sdk/haptics/LocalHaptics.h"
#include "tests/game/GameTestWorld.h"

namespace tidepool::testing {

// The whole start-up scene playing one mini-game level, and a finger to play it with through the engine's
// event system, one frame per finger event. Remembers every haptic pulse with the game time it fired, so
// a test can ask what the player felt and when. Each mini-game's play harness adds its own parts and moves.
class FingerPlay {
public:
    struct Pulse {
        double time;
        sdk::HapticTypes type;
    };

    explicit FingerPlay(GameTestWorld::Options options) : game(std::move(options)) {
        if (const sdk::LocalHaptics* haptics = game.Scene().haptics) _pulsesSeen = haptics->PulseCount();
    }

    engine::World& World() { return game.World(); }

    // One finger event, dispatched in the frame this runs.
    void Down(engine::Vector2 at, int pointerId = 0) {
        Events().PointerDown(pointerId, at);
        Frame();
    }
    void MoveFinger(engine::Vector2 to, int pointerId = 0) {
        Events().PointerMove(pointerId, to);
        Frame();
    }
    void Up(engine::Vector2 at, int pointerId = 0) {
        Events().PointerUp(pointerId, at);
        Frame();
    }
    // A pressed finger in steps from from to to, one move a frame; it stays down.
    void MoveFingerInSteps(engine::Vector2 from, engine::Vector2 to, int steps, int pointerId = 0) {
        for (int i = 1; i <= steps; ++i)
            MoveFinger(from + (to - from) * (static_cast<float>(i) / static_cast<float>(steps)), pointerId);
    }

    void Frame() {
        game.World().Frame();
        const sdk::LocalHaptics* haptics = game.Scene().haptics;
        if (haptics && haptics->PulseCount() != _pulsesSeen) {
            _pulsesSeen = haptics->PulseCount();
            pulses.push_back({game.World().Time().Time(), haptics->LastPulse()});
        }
    }
    void RunFrames(int count) {
        for (int i = 0; i < count; ++i) Frame();
    }
    void RunFor(double seconds) { RunFrames(static_cast<int>(seconds * 60 + 0.5)); }
    // Frames until done() holds; false if it did not within maxSeconds.
    template <class Done>
    bool RunUntil(Done done, double maxSeconds) {
        for (int i = 0; i < static_cast<int>(maxSeconds * 60); ++i) {
            if (done()) return true;
            Frame();
        }
        return done();
    }

    std::vector<sdk::HapticTypes> PulseTypes() const {
        std::vector<sdk::HapticTypes> types;
        for (const Pulse& pulse : pulses) types.push_back(pulse.type);
        return types;
    }
    int Pulses(sdk::HapticTypes type) const {
        int count = 0;
        for (const Pulse& pulse : pulses) count += pulse.type == type ? 1 : 0;
        return count;
    }

    GameTestWorld game;
    std::vector<Pulse> pulses;

private:
    engine::EventSystem& Events() { return game.World().System<engine::EventSystem>(); }
    int _pulsesSeen = 0;
};

}  // namespace tidepool::testing
