/*
 * Turns follow modes into their names and back through one table, whose entries stand in the order
 * of the enum's values, StaticY first, Free last.
 */
#include "game/minigames/sun_bed_sorting/PositionSetType.h"

#include "game/minigames/sun_bed_sorting/EnumNames.h"

namespace tidepool::minigames::sun_bed_sorting {
namespace {

constexpr EnumNames<PositionSetType, 3> kNames{{"StaticY", "StaticZ", "Free"}};

}  // namespace

std::string_view ToString(PositionSetType type) {
    return kNames.Name(type);
}

std::optional<PositionSetType> ParsePositionSetType(std::string_view name) {
    return kNames.Parse(name);
}

}  // namespace tidepool::minigames::sun_bed_sorting
