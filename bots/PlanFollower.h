#pragma once

#include <deque>
#include <optional>
#include <utility>

namespace tidepool::bots {

// The winning mode of a puzzle bot: it follows the solver's plan one move at a time, and plans again from
// what it sees whenever the puzzle is not what the last move should have left (a carry let go early, an
// item that went back home), so it never plays on from a plan that no longer fits.
//
// Solver has `static std::optional<std::vector<Move>> Solve(Puzzle)` and `static void Apply(Puzzle&, Move)`;
// Puzzle compares with ==.
template <class Solver, class Puzzle, class Move>
class PlanFollower {
public:
    // The next move from this puzzle; none when it cannot be solved or is solved already.
    std::optional<Move> Next(const Puzzle& puzzle) {
        if (!_expected || !(*_expected == puzzle) || _plan.empty()) {
            _plan.clear();
            _expected.reset();
            const auto solution = Solver::Solve(puzzle);
            _deadEnd = !solution;
            if (!solution || solution->empty()) return std::nullopt;
            _plan.assign(solution->begin(), solution->end());
        }
        const Move move = _plan.front();
        _plan.pop_front();
        Puzzle after = puzzle;
        Solver::Apply(after, move);
        _expected = std::move(after);
        return move;
    }

    // The last plan found no way to solve the puzzle as it was (as opposed to it being solved already).
    bool DeadEnd() const { return _deadEnd; }

private:
    // The plan being followed and the puzzle it expects to see before its next move.
    std::deque<Move> _plan;
    std::optional<Puzzle> _expected;
    bool _deadEnd = false;
};

}  // namespace tidepool::bots
