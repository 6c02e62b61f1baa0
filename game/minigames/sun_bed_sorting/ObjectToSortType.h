#pragma once

#include <optional>
#include <string_view>

namespace tidepool::minigames::sun_bed_sorting {

// What a place on a sun bed starts with: an item of one colour, or nothing.
enum class ObjectToSortType { Red = 0, Blue = 1, Green = 2, Empty = 3 };

// The item colours, without Empty.
inline constexpr int kObjectColorCount = 3;

std::string_view ToString(ObjectToSortType type);
// By enumeration name; none for anything else.
std::optional<ObjectToSortType> ParseObjectToSortType(std::string_view name);

}  // namespace tidepool::minigames::sun_bed_sorting
