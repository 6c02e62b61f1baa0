#pragma once

#include <optional>
#include <vector>

#include "game/minigames/sun_bed_sorting/ObjectToSortType.h"

namespace tidepool::bots {

// Sun Bed Sorting as the bot sees it: what each place holds, which items are placed right (locked), the
// groups of places and which of them are done. Done is kept rather than recomputed, as in the game: a done
// group stays done when an item is later dropped into a free place of it.
struct SunBedSortingPuzzle {
    std::vector<minigames::sun_bed_sorting::ObjectToSortType> places;
    std::vector<bool> locked;
    std::vector<std::vector<int>> groups;
    std::vector<bool> done;

    friend bool operator==(const SunBedSortingPuzzle&, const SunBedSortingPuzzle&) = default;
};

// An item carried from one place to a free one.
struct SunBedSortingMove {
    int from = 0;
    int to = 0;
    friend bool operator==(const SunBedSortingMove&, const SunBedSortingMove&) = default;
};

// Plans the moves that win a level. Every colour comes in threes, so each three of a colour is given a group
// of its own (the groups already holding most of it); an item away from its colour's group goes straight
// into a free place there, and when every such group is full, an item that does not belong in one is first
// parked in a free place of a group nobody needs. Each straight move puts one more item home and a parking
// move always makes room for one, so a level of groups of three is won in at most twice as many moves as
// there are items away from home.
class SunBedSortingSolver {
public:
    // Plans stop at this many moves.
    static constexpr int kMaxMoves = 64;

    // The game's rule: the item moves only if it is not placed right, and only into a free place.
    static bool CanMove(const SunBedSortingPuzzle& puzzle, SunBedSortingMove move);
    // Moves the item, then checks every group that is not done yet as the game does after a drop.
    static void Apply(SunBedSortingPuzzle& puzzle, SunBedSortingMove move);
    // Every item is placed right.
    static bool IsSolved(const SunBedSortingPuzzle& puzzle);
    // The moves from here to the win (none needed when it is won); none when no plan is found within
    // kMaxMoves.
    static std::optional<std::vector<SunBedSortingMove>> Solve(SunBedSortingPuzzle puzzle);
};

}  // namespace tidepool::bots
