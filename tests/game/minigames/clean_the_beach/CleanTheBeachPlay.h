#pragma once

#include <cmath>
#include <memory>
#include <vector>

#include "engine/core/World.h"
#include "engine/input/EventSystem.h"
#include "engine/math/Mathf.h"
#include "game/core/LevelManager.h"
#include "game/core/MiniGameSystemManager.h"
#include "game/minigames/clean_the_beach/CastleCollider.h"
#include "game/minigames/clean_the_beach/CleanBeachLevelData.h"
#include "game/minigames/clean_the_beach/CleanBeachPlayerController.h"
#include "game/minigames/clean_the_beach/CleanTheBeachLayouts.h"
#include "game/minigames/clean_the_beach/CleanTheBeachMiniGameManager.h"
#include "game/minigames/clean_the_beach/CleanTheBeachTemplate.h"
#include "sdk/haptics/LocalHaptics.h"
#include "tests/game/GameTestWorld.h"

namespace tidepool::minigames::clean_the_beach::testing {

inline std::shared_ptr<const CleanTheBeachLayouts> ShippedLayouts() {
    static const auto layouts = std::make_shared<const CleanTheBeachLayouts>(
        CleanTheBeachLayouts::Load(CleanTheBeachLayouts::DefaultPath()));
    return layouts;
}

// Where a castle stands right under the jet of the cannon's starting aim (straight ahead, 10 degrees down),
// so that a press without any drag sprays it.
inline CleanTheBeachCastle CastleInTheStartingAim(float killTime) {
    const CleanTheBeachLayouts& shipped = *ShippedLayouts();
    CleanTheBeachCastle castle;
    castle.killTime = killTime;
    const float drop = shipped.cannon.pivotHeight - castle.AimPoint().y;
    castle.position = {0, 0, drop / std::tan(shipped.cannon.startAngles.y * engine::Mathf::Deg2Rad)};
    return castle;
}

// The shipped scene and cannon with one layout written by the test.
inline std::shared_ptr<const CleanTheBeachLayouts> OneLayout(std::vector<CleanTheBeachCastle> castles,
                                                             std::vector<CleanTheBeachProp> props = {}) {
    CleanTheBeachLayouts layouts = *ShippedLayouts();
    CleanTheBeachLayout layout;
    layout.name = "test";
    layout.tutorialFrom = {0, 0.5f, 3};
    layout.castles = std::move(castles);
    layout.props = std::move(props);
    layouts.layouts = {std::move(layout)};
    return std::make_shared<const CleanTheBeachLayouts>(std::move(layouts));
}

// The whole start-up scene playing one Clean the Beach level (Sa, with the variant given) and a finger to
// spray with through the engine's event system. Remembers every haptic pulse.
class CleanTheBeachPlay {
public:
    explicit CleanTheBeachPlay(int variant = 0,
                               std::shared_ptr<const CleanTheBeachLayouts> layouts = ShippedLayouts())
        : game(Options(variant, std::move(layouts))) {
        if (const sdk::LocalHaptics* haptics = game.Scene().haptics) _pulsesSeen = haptics->PulseCount();
    }

    static tidepool::testing::GameTestWorld::Options Options(
        int variant, std::shared_ptr<const CleanTheBeachLayouts> layouts) {
        tidepool::testing::GameTestWorld::Options options;
        options.miniGames = {CleanTheBeachTemplate::Registration(std::move(layouts))};
        options.levels = std::vector<core::LevelData>{
            {"Clean the Beach", core::LevelIDs::Sa, core::MiniGameTypes::CleanTheBeach, variant}};
        options.levelOrder = std::vector<core::LevelIDs>{core::LevelIDs::Sa};
        return options;
    }

    engine::World& World() { return game.World(); }
    CleanTheBeachMiniGameManager& Manager() const {
        return *dynamic_cast<CleanTheBeachMiniGameManager*>(
            core::MiniGameSystemManager::CurrentMiniGameManager());
    }
    CleanBeachPlayerController& Cannon() const { return *Manager().Cannon(); }
    CastleCollider& Castle(size_t index) const {
        return *Manager().CurrentLevel()->CastleColliders.at(index);
    }

    engine::Vector2 Centre() {
        const engine::ScreenInfo& screen = game.World().Screen();
        return {static_cast<float>(screen.width) * 0.5f, static_cast<float>(screen.height) * 0.5f};
    }

    // One finger event, dispatched in the frame this runs.
    void Down(engine::Vector2 at, int pointerId = 0) {
        Events().PointerDown(pointerId, at);
        Frame();
    }
    void MoveFinger(engine::Vector2 to) {
        Events().PointerMove(0, to);
        Frame();
    }
    void Up(engine::Vector2 at, int pointerId = 0) {
        Events().PointerUp(pointerId, at);
        Frame();
    }
    // Down at the centre, then in steps by offset pixels, one move a frame; the finger stays down.
    void PressAndDrag(engine::Vector2 offset, int steps = 6) {
        const engine::Vector2 from = Centre();
        Down(from);
        for (int i = 1; i <= steps; ++i)
            MoveFinger(from + offset * (static_cast<float>(i) / static_cast<float>(steps)));
    }

    void Frame() {
        game.World().Frame();
        const sdk::LocalHaptics* haptics = game.Scene().haptics;
        if (haptics && haptics->PulseCount() != _pulsesSeen) {
            _pulsesSeen = haptics->PulseCount();
            pulses.push_back(haptics->LastPulse());
        }
    }
    void RunFor(double seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 60 + 0.5); ++i) Frame();
    }
    // Frames until done() holds; false if it did not within maxSeconds.
    template <class Done>
    bool RunUntil(Done done, double maxSeconds) {
        for (int i = 0; i < static_cast<int>(maxSeconds * 60); ++i) {
            if (done()) return true;
            Frame();
        }
        return done();
    }
    int Pulses(sdk::HapticTypes type) const {
        int count = 0;
        for (const sdk::HapticTypes pulse : pulses) count += pulse == type ? 1 : 0;
        return count;
    }

    tidepool::testing::GameTestWorld game;
    std::vector<sdk::HapticTypes> pulses;

private:
    engine::EventSystem& Events() { return game.World().System<engine::EventSystem>(); }
    int _pulsesSeen = 0;
};

}  // namespace tidepool::minigames::clean_the_beach::testing
