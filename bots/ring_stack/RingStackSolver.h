#pragma once

#include <optional>
#include <vector>

#include "game/minigames/ring_stack/RingColors.h"

namespace tidepool::bots {

// Ring Stack as the bot thinks about it: the rings on every pole, bottom first, and how many each pole holds.
struct RingStackPuzzle {
    std::vector<std::vector<minigames::ring_stack::RingColors>> poles;
    std::vector<int> capacities;

    friend bool operator==(const RingStackPuzzle&, const RingStackPuzzle&) = default;
};

struct RingStackMove {
    int from = 0;
    int to = 0;
    friend bool operator==(const RingStackMove&, const RingStackMove&) = default;
};

// The rules of the puzzle and a breadth-first search for the shortest way to solve it. A top ring may go to
// another pole that is empty, or not full and topped by its colour; the puzzle is solved when every pole
// holds one colour only and no colour is on two poles.
class RingStackSolver {
public:
    static constexpr size_t kDefaultMaxStates = 200000;

    static bool CanMove(const RingStackPuzzle& puzzle, RingStackMove move);
    static void Apply(RingStackPuzzle& puzzle, RingStackMove move);
    static bool IsSolved(const RingStackPuzzle& puzzle);
    // The fewest moves that solve the puzzle (none for one already solved); nothing when there is no way, or
    // none within maxStates positions.
    static std::optional<std::vector<RingStackMove>> Solve(const RingStackPuzzle& puzzle,
                                                           size_t maxStates = kDefaultMaxStates);
};

}  // namespace tidepool::bots
