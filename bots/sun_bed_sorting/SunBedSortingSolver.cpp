/*
 * Builds a plan one move at a time instead of searching through move sequences. In each round of
 * Solve, Assignment decides which colour every group should collect, Plan picks one move towards
 * that, and Apply plays it on Solve's own copy, marking groups done and locking their items as
 * they fill. The next round starts from the changed puzzle and gets the last colours as a
 * tie-break. It ends when every item is locked, or without a plan when no full assignment or no
 * useful move exists or the move limit is reached.
 */
#include "bots/sun_bed_sorting/SunBedSortingSolver.h"

#include <algorithm>
#include <array>

#include "game/minigames/sun_bed_sorting/SunBedSortingLevel.h"

namespace tidepool::bots {
namespace {

using minigames::sun_bed_sorting::kItemsPerGroup;
using minigames::sun_bed_sorting::kObjectColorCount;
using minigames::sun_bed_sorting::ObjectToSortType;

// Stands for no colour, no place and no group alike. Real values of all three are used as indexes
// from 0 up, so -1 cannot clash with them.
constexpr int kNobody = -1;

int Color(const SunBedSortingPuzzle& puzzle, int place) {
    const ObjectToSortType type = puzzle.places[static_cast<size_t>(place)];
    return type == ObjectToSortType::Empty ? kNobody : static_cast<int>(type);
}

int CountOf(const SunBedSortingPuzzle& puzzle, size_t group, int color) {
    int count = 0;
    for (const int place : puzzle.groups[group]) count += Color(puzzle, place) == color ? 1 : 0;
    return count;
}

// The game's group check: exactly three items of the first item's colour and nothing else.
bool RuleHolds(const SunBedSortingPuzzle& puzzle, size_t group) {
    int first = kNobody;
    int same = 0;
    for (const int place : puzzle.groups[group]) {
        const int color = Color(puzzle, place);
        // Empty places do not count against a group: A, empty, A, A holds, while A, A, B fails at
        // the B.
        if (color == kNobody) continue;
        if (first == kNobody) first = color;
        if (color != first) return false;
        ++same;
    }
    return same == kItemsPerGroup;
}

// Which colour each group is meant to end up with (kNobody for none): the done groups keep theirs and every
// other three of a colour gets an open group, chosen to leave the fewest items away from home. Of equally
// good choices the one closest to the last plan wins, so the plan does not wander between them.
class Assignment {
public:
    // Works out which threes of a colour still need a group, then runs the whole search, so the
    // result is ready once the object exists. Both arguments are kept by reference and must
    // outlive it.
    Assignment(const SunBedSortingPuzzle& puzzle, const std::vector<int>& previous)
        : _puzzle(puzzle), _previous(previous), _chosen(puzzle.groups.size(), kNobody) {
        std::array<int, kObjectColorCount> items{};
        for (size_t place = 0; place < puzzle.places.size(); ++place)
            if (const int color = Color(puzzle, static_cast<int>(place)); color != kNobody)
                ++items[static_cast<size_t>(color)];
        std::array<int, kObjectColorCount> triples{};
        for (int color = 0; color < kObjectColorCount; ++color)
            triples[static_cast<size_t>(color)] = items[static_cast<size_t>(color)] / kItemsPerGroup;
        for (size_t group = 0; group < puzzle.groups.size(); ++group) {
            if (!puzzle.done[group]) continue;
            for (const int place : puzzle.groups[group])
                if (const int color = Color(puzzle, place);
                    color != kNobody && puzzle.locked[static_cast<size_t>(place)]) {
                    _chosen[group] = color;
                    // A done group has used up one three of its colour. With six items and one
                    // such group, 2 - 1 = 1 three is left to place.
                    --triples[static_cast<size_t>(color)];
                    break;
                }
        }
        for (int color = 0; color < kObjectColorCount; ++color)
            for (int k = 0; k < triples[static_cast<size_t>(color)]; ++k) _units.push_back(color);
        // Gives Colors() an entry per group even if the search finds nothing. With no threes left
        // to place, the first Search call accepts this at once.
        _best = _chosen;
        Search(0, 0, 0);
    }

    bool Complete() const { return _found; }
    const std::vector<int>& Colors() const { return _best; }

private:
    // Tries every open group for the three at this depth and goes on to the next one, with _chosen
    // holding the choices made so far. The score counts items already at home and kept counts
    // groups whose colour is unchanged. If there are more threes than usable groups, the bottom is
    // never reached and _found stays false.
    void Search(size_t unit, int score, int kept) {
        if (unit == _units.size()) {
            // A higher score wins, then a higher kept; on a full tie the first one found stays.
            // Against a best of 5 and 1, a result of 5 and 2 replaces it but another 5 and 1 does
            // not.
            if (_found && (score < _bestScore || (score == _bestScore && kept <= _bestKept))) return;
            _found = true;
            _best = _chosen;
            _bestScore = score;
            _bestKept = kept;
            return;
        }
        const int color = _units[unit];
        for (size_t group = 0; group < _puzzle.groups.size(); ++group) {
            if (_chosen[group] != kNobody || _puzzle.done[group] ||
                static_cast<int>(_puzzle.groups[group].size()) < kItemsPerGroup)
                continue;
            _chosen[group] = color;
            // The cap matters when a group has four of the colour: it scores 3, because the fourth
            // has to leave anyway.
            Search(unit + 1, score + std::min(kItemsPerGroup, CountOf(_puzzle, group, color)),
                   kept + (_previous[group] == color ? 1 : 0));
            // Undone so that the next group is tried with this one free again.
            _chosen[group] = kNobody;
        }
    }

    const SunBedSortingPuzzle& _puzzle;
    const std::vector<int>& _previous;
    std::vector<int> _units;
    std::vector<int> _chosen;
    std::vector<int> _best;
    int _bestScore = 0;
    int _bestKept = 0;
    bool _found = false;
};

// Picks the next move for one fixed assignment. It only reads the puzzle, and groupOf must give a
// valid group for every place, which Solve checks beforehand.
struct Plan {
    const SunBedSortingPuzzle& puzzle;
    const std::vector<int>& colors;
    std::vector<int> groupOf;

    // An item that has to move: in a group meant for another colour (or none), or a fourth of its colour.
    bool AwayFromHome(int place) const {
        const size_t group = static_cast<size_t>(groupOf[static_cast<size_t>(place)]);
        const int color = Color(puzzle, place);
        if (color == kNobody || puzzle.locked[static_cast<size_t>(place)]) return false;
        if (colors[group] != color) return true;
        int before = 0;
        for (const int other : puzzle.groups[group]) {
            if (other == place) break;
            before += Color(puzzle, other) == color ? 1 : 0;
        }
        // Items of the right colour are counted in the group's own order, so the first three stay;
        // the fourth finds three before it and has to go.
        return before >= kItemsPerGroup;
    }
    bool Waiting(size_t group) const { return colors[group] != kNobody && !puzzle.done[group]; }
    int FreePlace(size_t group) const {
        for (const int place : puzzle.groups[group])
            if (Color(puzzle, place) == kNobody) return place;
        return kNobody;
    }
    // A free place in a group still waiting for this colour.
    int HomeFor(int color, size_t except) const {
        for (size_t group = 0; group < puzzle.groups.size(); ++group)
            if (group != except && Waiting(group) && colors[group] == color &&
                CountOf(puzzle, group, color) < kItemsPerGroup)
                if (const int place = FreePlace(group); place != kNobody) return place;
        return kNobody;
    }
    // A free place in a group nobody waits for.
    int Parking() const {
        for (size_t group = 0; group < puzzle.groups.size(); ++group)
            if (!Waiting(group))
                if (const int place = FreePlace(group); place != kNobody) return place;
        return kNobody;
    }

    std::optional<SunBedSortingMove> Next() const {
        // Items in the way inside a waiting group go first: they make the room the others need.
        for (const bool inWaitingGroup : {true, false})
            for (size_t place = 0; place < puzzle.places.size(); ++place) {
                const int p = static_cast<int>(place);
                const size_t group = static_cast<size_t>(groupOf[place]);
                if (!AwayFromHome(p) || Waiting(group) != inWaitingGroup) continue;
                if (const int home = HomeFor(Color(puzzle, p), group); home != kNobody)
                    return SunBedSortingMove{p, home};
            }
        // Reached only when no item can go straight home. With groups A A B and B B A and a third
        // one empty, both strays are blocked; parking the B frees a place for the A, and the B
        // then takes the place the A left.
        for (size_t place = 0; place < puzzle.places.size(); ++place) {
            const int p = static_cast<int>(place);
            const size_t group = static_cast<size_t>(groupOf[place]);
            // Only full groups give up an item here, because a waiting group with a free place
            // already has the room that parking would make.
            if (!AwayFromHome(p) || !Waiting(group) || FreePlace(group) != kNobody) continue;
            if (const int parking = Parking(); parking != kNobody) return SunBedSortingMove{p, parking};
        }
        return std::nullopt;
    }
};

}  // namespace

bool SunBedSortingSolver::CanMove(const SunBedSortingPuzzle& puzzle, SunBedSortingMove move) {
    const auto count = static_cast<int>(puzzle.places.size());
    if (move.from < 0 || move.from >= count || move.to < 0 || move.to >= count || move.from == move.to)
        return false;
    // Groups play no part in this: any unlocked item may go to any free place, but never onto
    // another item.
    return Color(puzzle, move.from) != kNobody && !puzzle.locked[static_cast<size_t>(move.from)] &&
           Color(puzzle, move.to) == kNobody;
}

void SunBedSortingSolver::Apply(SunBedSortingPuzzle& puzzle, SunBedSortingMove move) {
    // A move that is not allowed leaves the puzzle as it was.
    if (!CanMove(puzzle, move)) return;
    puzzle.places[static_cast<size_t>(move.to)] = puzzle.places[static_cast<size_t>(move.from)];
    puzzle.places[static_cast<size_t>(move.from)] = ObjectToSortType::Empty;
    // All groups are checked, as a move can complete the one it leaves as well as the one it
    // enters: taking the B out of A, A, A, B finishes that group.
    for (size_t group = 0; group < puzzle.groups.size(); ++group) {
        if (puzzle.done[group] || !RuleHolds(puzzle, group)) continue;
        puzzle.done[group] = true;
        for (const int place : puzzle.groups[group])
            if (Color(puzzle, place) != kNobody) puzzle.locked[static_cast<size_t>(place)] = true;
    }
}

bool SunBedSortingSolver::IsSolved(const SunBedSortingPuzzle& puzzle) {
    for (size_t place = 0; place < puzzle.places.size(); ++place)
        if (Color(puzzle, static_cast<int>(place)) != kNobody && !puzzle.locked[place]) return false;
    return true;
}

// The puzzle is taken by value because the moves are played on it. The result is a workable
// sequence, not necessarily the shortest.
std::optional<std::vector<SunBedSortingMove>> SunBedSortingSolver::Solve(SunBedSortingPuzzle puzzle) {
    std::vector<int> groupOf(puzzle.places.size(), kNobody);
    for (size_t group = 0; group < puzzle.groups.size(); ++group)
        for (const int place : puzzle.groups[group])
            if (place >= 0 && place < static_cast<int>(groupOf.size()))
                groupOf[static_cast<size_t>(place)] = static_cast<int>(group);
    // A place that belongs to no group cannot be planned for, and Plan would use its -1 as an
    // index.
    if (std::find(groupOf.begin(), groupOf.end(), kNobody) != groupOf.end()) return std::nullopt;

    std::vector<SunBedSortingMove> moves;
    std::vector<int> previous(puzzle.groups.size(), kNobody);
    while (!IsSolved(puzzle)) {
        // Earlier layouts are not remembered, so this limit is what stops a plan that goes round
        // in circles.
        if (static_cast<int>(moves.size()) >= kMaxMoves) return std::nullopt;
        const Assignment assignment(puzzle, previous);
        if (!assignment.Complete()) return std::nullopt;
        const Plan plan{puzzle, assignment.Colors(), groupOf};
        const std::optional<SunBedSortingMove> move = plan.Next();
        if (!move) return std::nullopt;
        Apply(puzzle, *move);
        moves.push_back(*move);
        // In the first round these are all kNobody, so nothing counts as kept; from then on equal
        // scores favour the groups already being filled.
        previous = assignment.Colors();
    }
    return moves;
}

}  // namespace tidepool::bots
