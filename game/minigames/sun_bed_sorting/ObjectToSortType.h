#pragma once

#include "game/minigames/sun_bed_sorting/EnumNames.h"

namespace tidepool::minigames::sun_bed_sorting {

// What a place on a sun bed starts with: an item of one colour, or nothing.
enum class ObjectToSortType { Red = 0, Blue = 1, Green = 2, Empty = 3 };

// The item colours, without Empty.
inline constexpr int kObjectColorCount = 3;

inline constexpr EnumNames<ObjectToSortType, 4> kObjectToSortTypeNames{{"Red", "Blue", "Green", "Empty"}};

}  // namespace tidepool::minigames::sun_bed_sorting
