/*
 * Converts ring colours to and from their names through one table, in which a name's position is
 * its enum value, so the table and RingColors must keep the same order.
 */
#include "game/minigames/ring_stack/RingColors.h"

#include <array>

namespace tidepool::minigames::ring_stack {
namespace {

constexpr std::array<std::string_view, kRingColorCount> kNames = {"None", "Pink",   "Green",
                                                                  "Red",  "Orange", "Yellow"};

}  // namespace

std::string_view ToString(RingColors color) {
    const auto index = static_cast<size_t>(color);
    // A negative value turns into a huge index, so it reads Unknown too.
    return index < kNames.size() ? kNames[index] : std::string_view("Unknown");
}

std::optional<RingColors> ParseRingColor(std::string_view name) {
    for (size_t i = 0; i < kNames.size(); ++i)
        if (kNames[i] == name) return static_cast<RingColors>(i);
    return std::nullopt;
}

}  // namespace tidepool::minigames::ring_stack
