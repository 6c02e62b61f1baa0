#pragma once

#include <optional>
#include <string_view>

namespace tidepool::core {

// The mini-games, in the order of the capital letters of the level identifiers (A = CrossySharks ... X =
// HitTheBalloon). Reached as MiniGameSystemManager::MiniGameTypes as well; it lives in its own header so the
// mini-game base can name it without the system manager.
enum class MiniGameTypes {
    CrossySharks = 0,
    JumpPillow = 1,
    SlipNSlide = 2,
    FlyBoardRiver = 3,
    Toma = 4,
    ChickenFight = 5,
    FitInTheSuitcase = 6,
    WaterTank = 7,
    ThrowBeachBall = 8,
    FindThePearl = 9,
    WaterBall = 10,
    BananaRace = 11,
    LetThemShower = 12,
    SaveTheGirl = 13,
    DuckShoot = 14,
    CannonShot = 15,
    SunBedSorting = 16,
    SortingSeaShells = 17,
    CleanTheBeach = 18,
    GarbageBag = 19,
    CleanTheMess = 20,
    HolidayCommuters = 21,
    RingStack = 22,
    HitTheBalloon = 23,
};

inline constexpr int kMiniGameTypeCount = 24;

// The enumeration name ("CrossySharks").
std::string_view ToString(MiniGameTypes type);
// By enumeration name; none for anything else.
std::optional<MiniGameTypes> ParseMiniGameType(std::string_view name);
// The capital letter of the level identifiers that run this mini-game ('A' for CrossySharks).
char LevelLetterOf(MiniGameTypes type);

}  // namespace tidepool::core
