#pragma once

#include <cmath>
#include <memory>
#include <vector>

#include "engine/core/World.h"
#include "engine/math/Mathf.h"
#include "game/core/LevelManager.h"
#include "game/core/MiniGameSystemManager.h"
#include "game/minigames/clean_the_beach/CastleCollider.h"
#include "game/minigames/clean_the_beach/CleanBeachLevelData.h"
#include "game/minigames/clean_the_beach/CleanBeachPlayerController.h"
#include "game/minigames/clean_the_beach/CleanTheBeachLayouts.h"
#include "game/minigames/clean_the_beach/CleanTheBeachMiniGameManager.h"
#include "game/minigames/clean_the_beach/CleanTheBeachTemplate.h"
#include "tests/game/FingerPlay.h"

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
// spray with.
class CleanTheBeachPlay : public tidepool::testing::FingerPlay {
public:
    explicit CleanTheBeachPlay(int variant = 0,
                               std::shared_ptr<const CleanTheBeachLayouts> layouts = ShippedLayouts())
        : FingerPlay(Options(variant, std::move(layouts))) {}

    static tidepool::testing::GameTestWorld::Options Options(
        int variant, std::shared_ptr<const CleanTheBeachLayouts> layouts) {
        tidepool::testing::GameTestWorld::Options options;
        options.miniGames = {CleanTheBeachTemplate::Registration(std::move(layouts))};
        options.levels = std::vector<core::LevelData>{
            {"Clean the Beach", core::LevelIDs::Sa, core::MiniGameTypes::CleanTheBeach, variant}};
        options.levelOrder = std::vector<core::LevelIDs>{core::LevelIDs::Sa};
        return options;
    }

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

    // Down at the centre, then in steps by offset pixels, one move a frame; the finger stays down.
    void PressAndDrag(engine::Vector2 offset, int steps = 6) {
        const engine::Vector2 from = Centre();
        Down(from);
        MoveFingerInSteps(from, from + offset, steps);
    }
};

}  // namespace tidepool::minigames::clean_the_beach::testing
