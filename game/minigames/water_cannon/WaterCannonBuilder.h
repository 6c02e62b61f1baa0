#pragma once

#include "game/minigames/water_cannon/WaterCannonController.h"
#include "game/minigames/water_cannon/WaterCannonLook.h"

namespace tidepool::engine {
class Canvas;
class GameObject;
class Scene;
class Transform;
}  // namespace tidepool::engine

namespace tidepool::minigames::water_cannon {

// A cannon built for a mini-game: its root (where the mini-game adds its WaterCannonController), the
// full-screen input canvas and the parts the controller drives.
struct BuiltWaterCannon {
    engine::GameObject* root = nullptr;
    engine::Canvas* inputCanvas = nullptr;
    WaterCannonController::Parts parts;
};

// Builds the cannon of primitives under parent:
//   WaterCannon (at the look's place) - base, and the horizontal pivot (XObject) with the turret
//     ElevationMount, at the pivot height, rolled -90 degrees about z so that its y axis lies sideways
//       YObject, the vertical pivot: a larger y angle points the jet lower
//         Barrel, rolled back so that its +z is the aim; the barrel, the muzzle effects and
//           WaterJet, on the jet layer: a trigger box along the aim on a kinematic body, its animator
//           (assets/animators/water_cannon_jet.json) scaling the visible spray
// and, beside it, an input canvas sorted below the game's UI and below the reward bubbles' stage, whose
// invisible full-screen image carries the UIInputEventHandler.
BuiltWaterCannon BuildWaterCannon(engine::Scene& scene, engine::Transform& parent,
                                  const WaterCannonLook& look);

}  // namespace tidepool::minigames::water_cannon
