/*
 * Searches breadth-first over whole ring layouts, from the given one to the nearest sorted one.
 * Solve takes layouts from a queue, tries each ordered pair of poles through CanMove and Apply,
 * and files every new layout under its text key together with the key and the move it came from.
 * Once IsSolved accepts a layout, that chain is walked back to the start to give the moves. Apply
 * checks nothing itself, so CanMove must have accepted a move first.
 */
#include "bots/ring_stack/RingStackSolver.h"

#include <algorithm>
#include <array>
#include <deque>
#include <string>
#include <unordered_map>

namespace tidepool::bots {
namespace {

using minigames::ring_stack::kRingColorCount;
using minigames::ring_stack::RingColors;

// One character per ring and a separator after every pole: a compact key for the positions seen.
std::string Key(const RingStackPuzzle& puzzle) {
    std::string key;
    for (const auto& pole : puzzle.poles) {
        for (RingColors ring : pole) key.push_back(static_cast<char>('0' + static_cast<int>(ring)));
        // Rings of value 0 and 1 on one pole with an empty pole after it give "01//", one ring on
        // each gives "0/1/"; without the slash both layouts would be "01" and one would be dropped
        // as already seen.
        key.push_back('/');
    }
    return key;
}

}  // namespace

bool RingStackSolver::CanMove(const RingStackPuzzle& puzzle, RingStackMove move) {
    const int count = static_cast<int>(puzzle.poles.size());
    if (move.from < 0 || move.from >= count || move.to < 0 || move.to >= count || move.from == move.to)
        return false;
    const auto& from = puzzle.poles[static_cast<size_t>(move.from)];
    const auto& to = puzzle.poles[static_cast<size_t>(move.to)];
    // back() needs a ring on the pole, so both empty checks must come before the colours are
    // compared.
    if (from.empty()) return false;
    if (to.empty()) return true;
    return static_cast<int>(to.size()) < puzzle.capacities[static_cast<size_t>(move.to)] &&
           to.back() == from.back();
}

void RingStackSolver::Apply(RingStackPuzzle& puzzle, RingStackMove move) {
    auto& from = puzzle.poles[static_cast<size_t>(move.from)];
    puzzle.poles[static_cast<size_t>(move.to)].push_back(from.back());
    from.pop_back();
}

bool RingStackSolver::IsSolved(const RingStackPuzzle& puzzle) {
    std::array<bool, kRingColorCount> seen{};
    for (const auto& pole : puzzle.poles) {
        if (pole.empty()) continue;
        const RingColors top = pole.back();
        if (std::any_of(pole.begin(), pole.end(), [top](RingColors ring) { return ring != top; }))
            return false;
        bool& taken = seen[static_cast<size_t>(top)];
        // Two poles can each be of one colour and still fail here, when the second repeats the
        // colour of the first. Empty poles are skipped, so a puzzle without rings counts as
        // solved.
        if (taken) return false;
        taken = true;
    }
    return true;
}

std::optional<std::vector<RingStackMove>> RingStackSolver::Solve(const RingStackPuzzle& puzzle,
                                                                 size_t maxStates) {
    struct Visit {
        std::string parent;
        RingStackMove move;
    };
    std::unordered_map<std::string, Visit> visited;
    std::deque<RingStackPuzzle> frontier{puzzle};
    visited.emplace(Key(puzzle), Visit{});
    const int count = static_cast<int>(puzzle.poles.size());
    while (!frontier.empty()) {
        RingStackPuzzle position = std::move(frontier.front());
        frontier.pop_front();
        if (IsSolved(position)) {
            std::vector<RingStackMove> moves;
            const std::string start = Key(puzzle);
            // The start's entry has no real parent, so the walk stops on reaching the start key
            // and never follows it.
            for (std::string key = Key(position); key != start;) {
                const Visit& visit = visited.at(key);
                moves.push_back(visit.move);
                key = visit.parent;
            }
            std::reverse(moves.begin(), moves.end());
            return moves;
        }
        const std::string key = Key(position);
        for (int from = 0; from < count; ++from)
            for (int to = 0; to < count; ++to) {
                const RingStackMove move{from, to};
                if (!CanMove(position, move)) continue;
                RingStackPuzzle next = position;
                Apply(next, move);
                // Layouts are reached in order of distance, so the first path to one is already a
                // shortest path and later ones are dropped.
                if (!visited.emplace(Key(next), Visit{key, move}).second) continue;
                if (visited.size() > maxStates) return std::nullopt;
                frontier.push_back(std::move(next));
            }
    }
    return std::nullopt;
}

}  // namespace tidepool::bots
