#pragma once

#include <array>
#include <optional>
#include <string_view>

namespace tidepool::minigames::sun_bed_sorting {

// The authored names of a small enumeration whose values count up from 0, in value order.
template <class Enum, size_t N>
struct EnumNames {
    std::array<std::string_view, N> names;

    std::string_view Name(Enum value) const {
        const auto index = static_cast<size_t>(value);
        return index < N ? names[index] : std::string_view("Unknown");
    }
    std::optional<Enum> Parse(std::string_view name) const {
        for (size_t i = 0; i < N; ++i)
            if (names[i] == name) return static_cast<Enum>(i);
        return std::nullopt;
    }
};

}  // namespace tidepool::minigames::sun_bed_sorting
