#pragma once

#include <optional>
#include <string_view>

namespace tidepool::bots {

// Win plays to win every level it can; Random taps about at random and answers offers at random, so it
// loses levels too.
enum class BotMode { Win, Random };

std::string_view ToString(BotMode mode);
// "win" or "random"; none for anything else.
std::optional<BotMode> ParseBotMode(std::string_view text);

}  // namespace tidepool::bots
