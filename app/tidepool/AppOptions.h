#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>

#include "bots/BotMode.h"
#include "game/core/LevelIDs.h"

namespace tidepool::app {

// The command line of the game executable. Every option is checked here, before anything starts, so a bad
// one never leaves a half-started game behind.
struct AppOptions {
    bool headless = false;
    // Information lines of the engine log too, not only warnings and errors.
    bool verbose = false;
    bool autoplay = false;
    bots::BotMode bot = bots::BotMode::Win;
    // Exit once this many levels have completed in this run.
    std::optional<int> levels;
    // Exit after this many frames at the latest.
    std::optional<long> frames;
    std::uint32_t seed = 1;
    // None: the XDG data folder of tidepool.
    std::optional<std::filesystem::path> dataDir;
    // A JSON answer file or an http:// endpoint; none: TIDEPOOL_REMOTE_CONFIG, or no remote settings at all.
    std::optional<std::string> remoteConfig;
    // None: as the services layer's settings asset says.
    std::optional<bool> developmentServices;
    std::optional<core::LevelIDs> play;
    std::optional<std::filesystem::path> transcript;
    // A PNG of the screen (540 x 960 offscreen, or the window's) taken on the virtual clock. The shot is
    // the last frame of the run, or, with ScreenshotMoment::LevelEnd, the first level-end popup once it is
    // fully open, after which the run ends.
    std::optional<std::filesystem::path> screenshot;
    enum class ScreenshotMoment { LastFrame, LevelEnd };
    ScreenshotMoment screenshotAt = ScreenshotMoment::LastFrame;
    // Print the progress stored in the data folder as one JSON line and exit, without playing.
    bool showProgress = false;
};

struct HelpRequested {};
struct OptionError {
    std::string message;  // names the option and what is wrong with it
};
using ParsedOptions = std::variant<AppOptions, HelpRequested, OptionError>;

// args excludes the program name.
ParsedOptions ParseAppOptions(std::span<const std::string_view> args);
std::string Usage();

// $XDG_DATA_HOME/tidepool, else ~/.local/share/tidepool; none when neither variable is set.
std::optional<std::filesystem::path> DefaultDataFolder();

}  // namespace tidepool::app
