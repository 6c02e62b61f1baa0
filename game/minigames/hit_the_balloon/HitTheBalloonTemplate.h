#pragma once

#include "game/core/StartupScene.h"

namespace tidepool::minigames::hit_the_balloon {

inline constexpr const char* kPrefabName = "HitTheWaterBalloonMiniGame";

// The template of Hit the Balloon as the start-up scene registers it (type HitTheBalloon). The authored
// layout is read here, once, so a content error shows at start-up rather than when the level loads; its
// builder makes the beach, the character, the camera with the full-screen tap receiver and the canvas with
// the timing bar, and the balloons of the variant are built when the copy is activated with its variant.
core::MiniGameTemplateRegistration HitTheBalloonTemplate();

}  // namespace tidepool::minigames::hit_the_balloon
