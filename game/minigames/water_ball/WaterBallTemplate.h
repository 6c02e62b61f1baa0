#pragma once

#include "game/core/StartupScene.h"

namespace tidepool::minigames::water_ball {

inline constexpr const char* kPrefabName = "WaterBallMiniGame";

// The template of Water Ball as the start-up scene registers it (type WaterBall). The authored layout is read
// here, once, so a content error shows at start-up rather than when the level loads; its builder makes the
// pool and the beach, the thrower with the ball, the target, the camera carrying the full-screen tap
// receiver, the timing bar and the throws-left counter, the canvas with its hint, and the tutorial hand's
// tap on the bar's zone.
core::MiniGameTemplateRegistration WaterBallTemplate();

}  // namespace tidepool::minigames::water_ball
