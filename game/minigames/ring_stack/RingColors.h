#pragma once

#include <optional>
#include <string_view>

namespace tidepool::minigames::ring_stack {

// The colours a ring can have. None is the colour of no ring: a pole that never held one reports it.
enum class RingColors { None = 0, Pink = 1, Green = 2, Red = 3, Orange = 4, Yellow = 5 };

inline constexpr int kRingColorCount = 6;

std::string_view ToString(RingColors color);
// By enumeration name; none for anything else.
std::optional<RingColors> ParseRingColor(std::string_view name);

}  // namespace tidepool::minigames::ring_stack
