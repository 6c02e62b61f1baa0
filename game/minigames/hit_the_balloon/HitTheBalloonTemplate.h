#pragma once

#include "game/core/StartupScene.h"

namespace tidepool::engine {
class GameObject;
class Scene;
class Transform;
}  // namespace tidepool::engine

namespace tidepool::minigames::hit_the_balloon {

inline constexpr const char* kPrefabName = "HitTheWaterBalloonMiniGame";

// The template of Hit the Balloon as the start-up scene registers it (type HitTheBalloon).
core::MiniGameTemplateRegistration HitTheBalloonTemplate();

// The template's builder: the beach, the character, the camera with the full-screen tap receiver and the
// canvas with the timing bar, all from the authored layout; the balloons of the variant are built when the
// copy is activated with its variant.
engine::GameObject& BuildHitTheBalloon(engine::Scene& scene, engine::Transform* parent);

}  // namespace tidepool::minigames::hit_the_balloon
