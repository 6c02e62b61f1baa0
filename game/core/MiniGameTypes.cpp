/*
 * Maps mini-game types to names, names back to types, and types to level letters; the name table
 * is indexed by the enumeration value, so its order must match the enumeration.
 */
#include "game/core/MiniGameTypes.h"

#include <array>

namespace tidepool::core {
namespace {

constexpr std::array<std::string_view, kMiniGameTypeCount> kNames = {
    "CrossySharks", "JumpPillow",       "SlipNSlide",       "FlyBoardRiver",  "Toma",
    "ChickenFight", "FitInTheSuitcase", "WaterTank",        "ThrowBeachBall", "FindThePearl",
    "WaterBall",    "BananaRace",       "LetThemShower",    "SaveTheGirl",    "DuckShoot",
    "CannonShot",   "SunBedSorting",    "SortingSeaShells", "CleanTheBeach",  "GarbageBag",
    "CleanTheMess", "HolidayCommuters", "RingStack",        "HitTheBalloon",
};

}  // namespace

std::string_view ToString(MiniGameTypes type) {
    const int index = static_cast<int>(type);
    // Value 23 gives "HitTheBalloon"; 24 or a negative value gives an empty view instead of
    // reading past the table.
    return index >= 0 && index < kMiniGameTypeCount ? kNames[static_cast<size_t>(index)] : std::string_view{};
}

std::optional<MiniGameTypes> ParseMiniGameType(std::string_view name) {
    // The match is exact and case-sensitive, so "toma" finds nothing.
    for (size_t i = 0; i < kNames.size(); ++i)
        if (kNames[i] == name) return static_cast<MiniGameTypes>(i);
    return std::nullopt;
}

char LevelLetterOf(MiniGameTypes type) {
    // SlipNSlide is 2, so 'A' + 2 gives 'C'.
    return static_cast<char>('A' + static_cast<int>(type));
}

}  // namespace tidepool::core
