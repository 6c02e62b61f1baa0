#pragma once

#include "game/core/StartupScene.h"
#include "game/minigames/chicken_fight/ChickenFightLayout.h"

namespace tidepool::engine {
class GameObject;
class Scene;
class Transform;
}  // namespace tidepool::engine

namespace tidepool::minigames::chicken_fight {

// The Chicken Fight template: a beach boxing ring with two chickens, a camera rig carrying the two timing
// circles, and the duel's canvas (tap input, hearts, finish-him overlay and bar). Built from primitives; the
// numbers come from the layout, the motion from the chicken_*.json animator controllers, and the drawn
// timing windows (the circles' rings, the bar's zones) are laid out from the same constants the taps are
// judged by, so what the player sees is what counts.
struct ChickenFightPrefab {
    static constexpr const char* kPrefabName = "ChickenFight";
    // Below the game's own UI, so popups and panels take the pointer first.
    static constexpr int kCanvasSortingOrder = -10;

    static engine::GameObject& Build(engine::Scene& scene, engine::Transform* parent,
                                     const ChickenFightLayout& layout);
    // The template as the start-up scene takes it; every copy reads the layout file afresh.
    static core::MiniGameTemplateRegistration Registration();
};

}  // namespace tidepool::minigames::chicken_fight
