#pragma once

#include <array>
#include <string>

#include "game/minigames/sun_bed_sorting/ObjectToSortType.h"

namespace tidepool::minigames::sun_bed_sorting {

// Places on the sun beds of every level.
inline constexpr int kPlaceCount = 12;
// Items of one colour that make a group done.
inline constexpr int kItemsPerGroup = 3;

// One level: the starting item of each place, in place order (the beds in order, each bed's places in order).
struct SunBedSortingLevel {
    std::string name;
    std::array<ObjectToSortType, kPlaceCount> levelObjects{};
};

}  // namespace tidepool::minigames::sun_bed_sorting
