/*
 * Converts level identifiers between their spaced-out values, their two-letter names and a gapless
 * table index. MakeTables builds the table at compile time for ToString and AllLevelIDs, while
 * parsing computes the value from the letters. Input that names no identifier gives an empty
 * result, not an error.
 */
#include "game/core/LevelIDs.h"

#include <array>

namespace tidepool::core {
namespace {

// The product with kSmalls must stay equal to kLevelIDCount, 25 x 26 = 650, or the loops in
// MakeTables no longer match the arrays they fill.
constexpr int kCapitals = 25;  // A to Y
constexpr int kSmalls = 26;    // a to z

struct Tables {
    std::array<LevelIDs, kLevelIDCount> ids{};
    std::array<std::array<char, 2>, kLevelIDCount> names{};
};

constexpr Tables MakeTables() {
    Tables tables;
    for (int capital = 0; capital < kCapitals; ++capital) {
        for (int small = 0; small < kSmalls; ++small) {
            // For Db, capital is 3 and small is 1: index 3 x 26 + 1 = 79, value 301.
            const int index = capital * kSmalls + small;
            tables.ids[index] = static_cast<LevelIDs>(100 * capital + small);
            tables.names[index] = {static_cast<char>('A' + capital), static_cast<char>('a' + small)};
        }
    }
    return tables;
}

constexpr Tables kTables = MakeTables();

// Needs a value that passed IsLevelIDValue: 301 gives 79, but the unused 126 would give 52, the
// slot of Ca.
constexpr int IndexOf(int value) {
    return (value / 100) * kSmalls + value % 100;
}

}  // namespace

std::optional<LevelIDs> LevelIDFromValue(int value) {
    if (!IsLevelIDValue(value)) return std::nullopt;
    return static_cast<LevelIDs>(value);
}

std::optional<LevelIDs> ParseLevelID(std::string_view name) {
    if (name.size() != 2) return std::nullopt;
    const char capital = name[0];
    const char small = name[1];
    if (capital < 'A' || capital >= 'A' + kCapitals || small < 'a' || small > 'z') return std::nullopt;
    return static_cast<LevelIDs>(100 * (capital - 'A') + (small - 'a'));
}

std::string_view ToString(LevelIDs id) {
    const int value = static_cast<int>(id);
    if (!IsLevelIDValue(value)) return {};
    const auto& name = kTables.names[static_cast<size_t>(IndexOf(value))];
    // The view points into the static table, so it stays valid, but no terminator follows the two
    // letters.
    return {name.data(), name.size()};
}

std::string GameTypeOf(LevelIDs id) {
    const std::string_view name = ToString(id);
    // Cut just after the last capital letter, as for any identifier name with a run of small letters.
    const size_t lastCapital = name.find_last_of("ABCDEFGHIJKLMNOPQRSTUVWXYZ");
    if (lastCapital == std::string_view::npos) return {};
    return std::string(name.substr(0, lastCapital + 1));
}

std::span<const LevelIDs> AllLevelIDs() {
    return kTables.ids;
}

}  // namespace tidepool::core
