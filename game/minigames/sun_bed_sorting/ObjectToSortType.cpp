/*
 * Turns item types into their names and back through one table, whose entries stand in the order
 * of the enum's values, Red first, Empty last.
 */
#include "game/minigames/sun_bed_sorting/ObjectToSortType.h"

#include "game/minigames/sun_bed_sorting/EnumNames.h"

namespace tidepool::minigames::sun_bed_sorting {
namespace {

constexpr EnumNames<ObjectToSortType, 4> kNames{{"Red", "Blue", "Green", "Empty"}};

}  // namespace

std::string_view ToString(ObjectToSortType type) {
    return kNames.Name(type);
}

std::optional<ObjectToSortType> ParseObjectToSortType(std::string_view name) {
    return kNames.Parse(name);
}

}  // namespace tidepool::minigames::sun_bed_sorting
