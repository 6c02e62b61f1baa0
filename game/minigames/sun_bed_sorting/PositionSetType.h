#pragma once

#include "game/minigames/sun_bed_sorting/EnumNames.h"

namespace tidepool::minigames::sun_bed_sorting {

// How a dragged item follows the finger: on the horizontal plane at its height (StaticY), on the upright
// plane at its depth (StaticZ), or on the plane facing the camera, keeping its offset to the finger (Free).
enum class PositionSetType { StaticY = 0, StaticZ = 1, Free = 2 };

inline constexpr EnumNames<PositionSetType, 3> kPositionSetTypeNames{{"StaticY", "StaticZ", "Free"}};

}  // namespace tidepool::minigames::sun_bed_sorting
