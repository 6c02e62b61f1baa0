/*
 * Turns the command line into a checked set of options, a help request or one error message. A
 * single pass reads the arguments from left to right and stops at the first one it cannot accept;
 * rules that involve two options are checked after the pass, so their order on the line makes no
 * difference. Values are converted and checked as they are met, and a remote settings file is
 * looked for without being read. The usage text and the fallback data folder are separate
 * functions that the parser does not call.
 */
#include "app/tidepool/AppOptions.h"

#include <charconv>
#include <cstdlib>
#include <limits>
#include <system_error>

#include "sdk/remote_config/HttpUrl.h"

namespace tidepool::app {
namespace {

// Accepts the text only when all of it is a number from min to max, both included. from_chars
// reports overflow itself and skips no leading spaces or plus sign, and the end check refuses
// trailing characters, so 12x, +5 and, for a 32-bit unsigned type, 4294967296 all give nullopt.
template <class T>
std::optional<T> ParseNumber(std::string_view text, T min, T max) {
    T value{};
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc{} || end != text.data() + text.size() || value < min || value > max)
        return std::nullopt;
    return value;
}

// Returns the reason the location cannot be used, so nullopt means it passed. An address is parsed
// here, and anything without one of the two lower-case prefixes is treated as a file path.
std::optional<std::string> CheckRemoteConfig(std::string_view location) {
    if (location.starts_with("http://") || location.starts_with("https://")) {
        std::string error;
        if (!sdk::HttpUrl::Parse(location, error)) return error;
        return std::nullopt;
    }
    std::error_code error;
    // The error_code overload answers false on a file system failure instead of throwing, so a
    // missing path, a directory and a path that cannot be examined all end in the same message.
    if (!std::filesystem::is_regular_file(std::filesystem::path(location), error))
        return "no such file (give a JSON answer file or an http:// address)";
    return std::nullopt;
}

}  // namespace

// The defaults quoted here are plain text, separate from the initial values in AppOptions;
// changing one, such as the seed of 1, means changing the other.
std::string Usage() {
    return R"(usage: tidepool [options]

Plays Tidepool. With a display it opens a window and the mouse is the finger; without one, or with
--headless, it runs on the virtual clock as fast as the machine allows.

  --help                 this text
  --headless             no window, even with a display
  --autoplay             the bots play
  --bot win|random       how they play (implies --autoplay; default win)
  --levels N             exit 0 once N levels have completed
  --frames N             exit after N frames at the latest (1 if --levels was not reached)
  --seed N               seeds the game, the bots and the simulated services (default 1)
  --data-dir DIR         saved progress and SDK logs (default $XDG_DATA_HOME/tidepool or
                         ~/.local/share/tidepool)
  --remote-config SRC    remote settings from a JSON answer file or an http:// endpoint; without it, from
                         TIDEPOOL_REMOTE_CONFIG if set, else none are fetched and the game runs on what it
                         has (its defaults, or the settings a run that had them kept)
  --services production|development
                         the services set (default: as assets/services says)
  --play ID              plays level ID (Aa, Ek, ...) alone, on a progress kept in memory and with no data
                         folder, then exits (after --levels N plays of it, default 1)
  --transcript FILE      one JSON line per level event (loaded, started, completed, restarted), per
                         chest-room event (chest_room_opened, chest_opened, chest_room_closed) and per
                         change of the banked money or keys outside a completion (money_banked,
                         keys_changed)
  --screenshot FILE.png  renders offscreen (or in the window, with a display and no --headless) on the
                         virtual clock and writes the last frame of the run to FILE.png (540 x 960)
  --screenshot-at WHEN   last-frame (default), or level-end: the shot is the first level-end popup once
                         it has opened, and the run ends there (needs --screenshot)
  --verbose              every line of the game's log (by default only warnings and errors)
  --show-progress        prints the progress stored in the data folder as one JSON line
                         ({"store":"ok","level_index":N,"money":N,"keys":N}) and exits without playing;
                         status 1 when the store does not open cleanly

Exit status: 0 when done, 1 when the run ended without reaching --levels (or without the level-end popup
--screenshot-at level-end waited for), 2 for a bad option or an output that cannot be made (a file that
cannot be written, no OpenGL for --screenshot).
)";
}

// Repeating an option keeps the last value, so --seed 1 --seed 2 gives 2. The result owns copies
// of its strings and paths, so the text behind args need only last for the call.
ParsedOptions ParseAppOptions(std::span<const std::string_view> args) {
    AppOptions options;
    // LastFrame is also the default, so the stored value alone cannot tell whether the option was
    // given.
    bool screenshotAtGiven = false;
    for (size_t i = 0; i < args.size(); ++i) {
        std::string_view option = args[i];
        std::optional<std::string_view> inlineValue;
        if (const size_t equals = option.find('=');
            option.starts_with("--") && equals != std::string_view::npos) {
            // Splits at the first equals sign only, so --data-dir=a=b gives the value a=b.
            inlineValue = option.substr(equals + 1);
            option = option.substr(0, equals);
        }
        const std::string name(option);
        // A result that holds something is an error, here and in needValue. Even --headless= is
        // refused, because an empty inline value still counts as one.
        auto flag = [&]() -> std::optional<OptionError> {
            if (inlineValue) return OptionError{name + " takes no value"};
            return std::nullopt;
        };
        std::string_view value;
        // Fills value from the inline part or else from the next argument, moving i past it so the
        // loop does not read it as an option. Call it once per option, before value or bad is
        // used. The next argument is taken whatever it looks like: --levels --headless fails as a
        // bad number of levels.
        auto needValue = [&]() -> std::optional<OptionError> {
            if (inlineValue) {
                value = *inlineValue;
            } else if (i + 1 < args.size()) {
                value = args[++i];
            } else {
                return OptionError{name + " needs a value"};
            }
            if (value.empty()) return OptionError{name + " needs a value"};
            return std::nullopt;
        };
        auto bad = [&](std::string_view why) {
            return OptionError{name + ": '" + std::string(value) + "' " + std::string(why)};
        };

        if (name == "--help" || name == "-h") {
            return HelpRequested{};
        } else if (name == "--headless" || name == "--autoplay" || name == "--verbose" ||
                   name == "--show-progress") {
            // The chain below picks the one field to set and ends in showProgress for whatever is
            // left, so a new flag added to the condition above needs its own branch here.
            if (auto error = flag()) return *error;
            (name == "--headless"   ? options.headless
             : name == "--autoplay" ? options.autoplay
             : name == "--verbose"  ? options.verbose
                                    : options.showProgress) = true;
        } else if (name == "--bot") {
            if (auto error = needValue()) return *error;
            const std::optional<bots::BotMode> mode = bots::ParseBotMode(value);
            if (!mode) return bad("is not a bot mode (win or random)");
            options.bot = *mode;
            options.autoplay = true;
        } else if (name == "--levels") {
            if (auto error = needValue()) return *error;
            options.levels = ParseNumber<int>(value, 1, std::numeric_limits<int>::max());
            if (!options.levels) return bad("is not a whole number of levels, 1 or more");
        } else if (name == "--frames") {
            if (auto error = needValue()) return *error;
            options.frames = ParseNumber<long>(value, 1, std::numeric_limits<long>::max());
            if (!options.frames) return bad("is not a whole number of frames, 1 or more");
        } else if (name == "--seed") {
            if (auto error = needValue()) return *error;
            // Held in a local first, because options.seed is a plain number and cannot record a
            // failed parse the way options.levels and options.frames do.
            const std::optional<std::uint32_t> seed =
                ParseNumber<std::uint32_t>(value, 0, std::numeric_limits<std::uint32_t>::max());
            if (!seed) return bad("is not a seed (a whole number from 0 to 4294967295)");
            options.seed = *seed;
        } else if (name == "--data-dir") {
            if (auto error = needValue()) return *error;
            options.dataDir = std::filesystem::path(value);
        } else if (name == "--remote-config") {
            if (auto error = needValue()) return *error;
            if (const std::optional<std::string> why = CheckRemoteConfig(value))
                return bad("cannot be used: " + *why);
            options.remoteConfig = std::string(value);
        } else if (name == "--services") {
            if (auto error = needValue()) return *error;
            if (value != "production" && value != "development")
                return bad("is not a services set (production or development)");
            options.developmentServices = value == "development";
        } else if (name == "--play") {
            if (auto error = needValue()) return *error;
            options.play = core::ParseLevelID(value);
            if (!options.play) return bad("is not a level identifier (two letters such as Aa or Ek)");
        } else if (name == "--transcript") {
            if (auto error = needValue()) return *error;
            options.transcript = std::filesystem::path(value);
        } else if (name == "--screenshot") {
            if (auto error = needValue()) return *error;
            options.screenshot = std::filesystem::path(value);
        } else if (name == "--screenshot-at") {
            if (auto error = needValue()) return *error;
            if (value == "last-frame")
                options.screenshotAt = AppOptions::ScreenshotMoment::LastFrame;
            else if (value == "level-end")
                options.screenshotAt = AppOptions::ScreenshotMoment::LevelEnd;
            else
                return bad("is not a moment for the screenshot (last-frame or level-end)");
            screenshotAtGiven = true;
        } else {
            // Quotes the whole argument, inline value included. A bare word such as foo also ends
            // here, as there are no positional arguments.
            return OptionError{"unknown option '" + std::string(args[i]) + "' (see --help)"};
        }
    }
    if (options.play && options.showProgress)
        return OptionError{"--play keeps no progress, so there is none to show: drop --show-progress"};
    // Looks only at the option itself; TIDEPOOL_REMOTE_CONFIG is not consulted here, so having it
    // set raises no error with --play.
    if (options.play && options.remoteConfig)
        return OptionError{"--play runs a level alone, without remote settings: drop --remote-config"};
    if (screenshotAtGiven && !options.screenshot)
        return OptionError{"--screenshot-at says when to take the --screenshot: give --screenshot FILE.png"};
    return options;
}

// Only works out the path and creates nothing. An unset, empty or relative XDG_DATA_HOME falls
// through to HOME, which has to be non-empty: with XDG_DATA_HOME=data and HOME=/home/me the result
// is /home/me/.local/share/tidepool.
std::optional<std::filesystem::path> DefaultDataFolder() {
    // The XDG rule: a relative XDG_DATA_HOME is ignored.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && std::filesystem::path(xdg).is_absolute())
        return std::filesystem::path(xdg) / "tidepool";
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::filesystem::path(home) / ".local" / "share" / "tidepool";
    return std::nullopt;
}

}  // namespace tidepool::app
