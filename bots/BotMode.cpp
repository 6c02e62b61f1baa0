/*
 * Converts the bot mode to its lower-case word and back, matching exactly, so "Win" with a capital
 * is rejected.
 */
#include "bots/BotMode.h"

namespace tidepool::bots {

std::string_view ToString(BotMode mode) {
    return mode == BotMode::Win ? "win" : "random";
}

std::optional<BotMode> ParseBotMode(std::string_view text) {
    if (text == "win") return BotMode::Win;
    if (text == "random") return BotMode::Random;
    return std::nullopt;
}

}  // namespace tidepool::bots
