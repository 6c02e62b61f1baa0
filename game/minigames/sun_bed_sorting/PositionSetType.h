#pragma once

#include <optional>
#include <string_view>

namespace tidepool::minigames::sun_bed_sorting {

// How a dragged item follows the finger: on the horizontal plane at its height (StaticY), on the upright
// plane at its depth (StaticZ), or on the plane facing the camera, keeping its offset to the finger (Free).
enum class PositionSetType { StaticY = 0, StaticZ = 1, Free = 2 };

std::string_view ToString(PositionSetType type);
std::optional<PositionSetType> ParsePositionSetType(std::string_view name);

}  // namespace tidepool::minigames::sun_bed_sorting
