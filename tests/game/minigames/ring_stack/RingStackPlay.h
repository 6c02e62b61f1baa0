#pragma once

#include <memory>
#include <vector>

#include "engine/math/Mathf.h"
#include "engine/render/Camera.h"
#include "game/core/LevelManager.h"
#include "game/core/MiniGameSystemManager.h"
#include "game/core/StartupScene.h"
#include "game/minigames/ring_stack/PolesController.h"
#include "game/minigames/ring_stack/RingController.h"
#include "game/minigames/ring_stack/RingStackLayouts.h"
#include "game/minigames/ring_stack/RingStackLevelHandler.h"
#include "game/minigames/ring_stack/RingStackMiniGameManager.h"
#include "game/minigames/ring_stack/RingStackTemplate.h"
#include "tests/game/FingerPlay.h"

namespace tidepool::minigames::ring_stack::testing {

inline std::shared_ptr<const RingStackLayouts> ShippedLayouts() {
    static const auto layouts =
        std::make_shared<const RingStackLayouts>(RingStackLayouts::Load(RingStackLayouts::DefaultPath()));
    return layouts;
}

// The shipped look with one level written by the test: poles one and a half units apart along x.
inline std::shared_ptr<const RingStackLayouts> OneLevel(std::vector<RingStackPoleLayout> poles,
                                                        int tutorialFrom = 0, int tutorialTo = 1) {
    RingStackLayouts layouts = *ShippedLayouts();
    RingStackLevelLayout level;
    level.controlHeight = 2.6f;
    level.tutorialFrom = tutorialFrom;
    level.tutorialTo = tutorialTo;
    const float left = -0.75f * static_cast<float>(poles.size() - 1);
    for (size_t i = 0; i < poles.size(); ++i) poles[i].position = {left + 1.5f * static_cast<float>(i), 0, 0};
    level.poles = std::move(poles);
    layouts.levels = {std::move(level)};
    return std::make_shared<const RingStackLayouts>(std::move(layouts));
}

// The whole start-up scene playing one Ring Stack level (Wa, with the variant given), and a finger to play
// it with.
class RingStackPlay : public tidepool::testing::FingerPlay {
public:
    explicit RingStackPlay(int variant = 0,
                           std::shared_ptr<const RingStackLayouts> layouts = ShippedLayouts())
        : FingerPlay(Options(variant, std::move(layouts))) {}

    static tidepool::testing::GameTestWorld::Options Options(
        int variant, std::shared_ptr<const RingStackLayouts> layouts) {
        tidepool::testing::GameTestWorld::Options options;
        options.miniGames = {RingStackTemplate(std::move(layouts))};
        options.levels = std::vector<core::LevelData>{
            {"Ring Stack", core::LevelIDs::Wa, core::MiniGameTypes::RingStack, variant}};
        options.levelOrder = std::vector<core::LevelIDs>{core::LevelIDs::Wa};
        return options;
    }

    RingStackMiniGameManager& Manager() const {
        return *dynamic_cast<RingStackMiniGameManager*>(
            core::MiniGameSystemManager::CurrentMiniGameManager());
    }
    RingStackLevelHandler& Level() const { return *Manager().CurrentLevel(); }
    PolesController& Pole(int index) const { return *Level().LevelPoles().at(static_cast<size_t>(index)); }
    const engine::Camera& Camera() const { return *Manager().MiniGameCamera(); }

    std::vector<RingColors> Colors(int pole) const {
        std::vector<RingColors> colors;
        for (int k = 0; k < Pole(pole).CurrentCapacity(); ++k)
            colors.push_back(Pole(pole).RingAt(k)->RingColor());
        return colors;
    }

    engine::Vector2 ScreenOf(engine::Vector3 world) const {
        return engine::Vector2(Camera().WorldToScreenPoint(world));
    }
    // On the pole, halfway up.
    engine::Vector2 PressPoint(int pole) const { return ScreenOf(Pole(pole).HandPoint()->Position()); }
    // Where the finger goes for the carried ring to hang over the pole's control point.
    engine::Vector2 CarryPoint(int pole) const {
        return ScreenOf(Pole(pole).ControlTransform().Position()) -
               engine::Vector2{0, PolesController::kFingerOffsetPixels};
    }

    // Down on a pole, then in steps to a point, one move a frame.
    void PressAndDrag(int pole, engine::Vector2 to, int pointerId = 0, int steps = 6) {
        const engine::Vector2 from = PressPoint(pole);
        Down(from, pointerId);
        MoveFingerInSteps(from, to, steps, pointerId);
    }
    // Carries the top ring of one pole over another, holds until it hangs still there, lets go.
    void Carry(int from, int to, int pointerId = 0) {
        RingController* ring = Pole(from).TopRing();
        PressAndDrag(from, CarryPoint(to), pointerId);
        const engine::Vector3 over = Pole(to).ControlTransform().Position();
        for (int i = 0; i < 120 && ring && engine::Vec3::Distance(ring->transform().Position(), over) > 0.02f;
             ++i)
            Frame();
        Up(CarryPoint(to), pointerId);
    }
    // Frames until no ring is carried, gliding or landing.
    bool RunUntilSettled(double maxSeconds = 5) {
        for (int i = 0; i < static_cast<int>(maxSeconds * 60); ++i) {
            bool moving = false;
            for (RingController* ring : Manager().gameObject().GetComponentsInChildren<RingController>())
                moving = moving || ring->IsSelected() || ring->IsLanding();
            if (!moving) return true;
            Frame();
        }
        return false;
    }
    void Move(int from, int to) {
        Carry(from, to);
        RunUntilSettled();
    }
};

}  // namespace tidepool::minigames::ring_stack::testing
