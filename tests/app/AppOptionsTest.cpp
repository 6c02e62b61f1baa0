/*
 * Pins down how command-line arguments become options, where the data folder lies and how a level
 * event is written as a line of JSON. The option tests pass literal arguments through the parser
 * and look at which alternative of the result comes back: options, an error or a help request. The
 * data folder test changes the process environment and puts XDG_DATA_HOME back at its end.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "app/tidepool/AppOptions.h"
#include "app/tidepool/LevelTranscript.h"

namespace tidepool::app {
namespace {

ParsedOptions Parse(std::initializer_list<std::string_view> args) {
    // The braced list is copied into a vector to give the parser a contiguous sequence; the views
    // themselves point at string literals, which outlive the call.
    const std::vector<std::string_view> list(args);
    return ParseAppOptions(list);
}

TEST(AppOptions, ReadsEveryOptionInBothForms) {
    const ParsedOptions parsed = Parse({"--headless", "--verbose", "--bot=random", "--levels", "20",
                                        "--seed=42", "--data-dir", "/tmp/d", "--services", "development",
                                        "--play", "Aa", "--transcript=/tmp/t.jsonl", "--frames", "600"});
    // The message is read only when the assertion fails, so std::get does not throw on a
    // successful parse.
    ASSERT_TRUE(std::holds_alternative<AppOptions>(parsed)) << std::get<OptionError>(parsed).message;
    const AppOptions& o = std::get<AppOptions>(parsed);
    EXPECT_TRUE(o.headless);
    EXPECT_TRUE(o.verbose);
    EXPECT_TRUE(o.autoplay);  // --bot lets the bots play
    EXPECT_EQ(o.bot, bots::BotMode::Random);
    EXPECT_EQ(o.levels, 20);
    EXPECT_EQ(o.seed, 42u);
    EXPECT_EQ(o.dataDir, std::filesystem::path("/tmp/d"));
    EXPECT_EQ(o.developmentServices, true);
    EXPECT_EQ(o.play, core::LevelIDs::Aa);
    EXPECT_EQ(o.transcript, std::filesystem::path("/tmp/t.jsonl"));
    EXPECT_EQ(o.frames, 600);

    // std::get throws on any other alternative, so this also checks that an empty command line is
    // valid.
    const AppOptions defaults = std::get<AppOptions>(Parse({}));
    EXPECT_FALSE(defaults.headless || defaults.autoplay);
    EXPECT_EQ(defaults.bot, bots::BotMode::Win);
    EXPECT_FALSE(defaults.levels || defaults.dataDir || defaults.remoteConfig ||
                 defaults.developmentServices);
    // Help wins even when it follows a valid option.
    EXPECT_TRUE(std::holds_alternative<HelpRequested>(Parse({"--levels", "3", "--help"})));
}

TEST(AppOptions, ARemoteSourceMustBeAFileOrAPlainHttpAddress) {
    EXPECT_TRUE(std::holds_alternative<AppOptions>(Parse({"--remote-config", "http://127.0.0.1:8080/rc"})));
    // One case each for a wrong scheme, an address without a host and a path where no file exists.
    for (std::string_view bad : {"https://example.com/rc", "http://", "/no/such/file.json"}) {
        const ParsedOptions parsed = Parse({"--remote-config", bad});
        ASSERT_TRUE(std::holds_alternative<OptionError>(parsed)) << bad;
        EXPECT_NE(std::get<OptionError>(parsed).message.find("--remote-config"), std::string::npos);
    }
    // A level played alone keeps to itself.
    EXPECT_TRUE(std::holds_alternative<OptionError>(
        Parse({"--play", "Aa", "--remote-config", "http://127.0.0.1:8080/rc"})));
}

TEST(AppOptions, AScreenshotIsTheLastFrameUnlessAskedForTheLevelEnd) {
    const AppOptions last = std::get<AppOptions>(Parse({"--screenshot", "/tmp/s.png"}));
    EXPECT_EQ(last.screenshot, std::filesystem::path("/tmp/s.png"));
    EXPECT_EQ(last.screenshotAt, AppOptions::ScreenshotMoment::LastFrame);
    // The moment comes before the path here, so the parser cannot refuse it until it has read
    // every argument.
    const AppOptions end =
        std::get<AppOptions>(Parse({"--screenshot-at=level-end", "--screenshot=/tmp/s.png"}));
    EXPECT_EQ(end.screenshotAt, AppOptions::ScreenshotMoment::LevelEnd);
    EXPECT_FALSE(std::get<AppOptions>(Parse({})).screenshot);
    // A moment with no shot to take, or one the game does not know.
    for (auto args : {std::vector<std::string_view>{"--screenshot-at", "level-end"},
                      std::vector<std::string_view>{"--screenshot", "s.png", "--screenshot-at", "now"},
                      std::vector<std::string_view>{"--screenshot"}}) {
        const ParsedOptions parsed = ParseAppOptions(args);
        // The last argument differs in each of the three lists, so it tells which one failed.
        ASSERT_TRUE(std::holds_alternative<OptionError>(parsed)) << args.back();
        // The searched text is also the start of "--screenshot-at", so a message naming either
        // option passes.
        EXPECT_NE(std::get<OptionError>(parsed).message.find("--screenshot"), std::string::npos);
    }
}

TEST(AppOptions, TheDataFolderFollowsTheXdgRule) {
    const char* savedXdg = std::getenv("XDG_DATA_HOME");
    // Copied because the setenv calls below may invalidate the pointer getenv returned.
    const std::string xdg = savedXdg ? savedXdg : "";
    ::setenv("XDG_DATA_HOME", "/srv/data", 1);
    // EXPECT rather than ASSERT, so a failure still reaches the restore at the end.
    EXPECT_EQ(DefaultDataFolder(), std::filesystem::path("/srv/data/tidepool"));
    ::setenv("XDG_DATA_HOME", "relative/ignored", 1);
    ::setenv("HOME", std::getenv("HOME") ? std::getenv("HOME") : "/root", 1);
    // The XDG rule accepts absolute paths only, so the relative value is ignored and the folder
    // falls back to the one under HOME.
    EXPECT_EQ(DefaultDataFolder(), std::filesystem::path(std::getenv("HOME")) / ".local/share/tidepool");
    // A variable that was unset is removed again, as leaving it empty would be a different state.
    if (savedXdg)
        ::setenv("XDG_DATA_HOME", xdg.c_str(), 1);
    else
        ::unsetenv("XDG_DATA_HOME");
}

TEST(LevelTranscript, OneJsonObjectPerEventWithSuccessOnlyForCompletions) {
    LevelEventRecord record{"loaded", 21, "Aa", "CrossySharks", std::nullopt, 250, 1, 1234};
    // Comparing the whole line fixes the key order and the lack of spaces as well; the missing
    // success value must appear as null, not be left out.
    EXPECT_EQ(
        record.ToJsonLine(),
        R"({"event":"loaded","level":21,"id":"Aa","minigame":"CrossySharks","success":null,"money":250,)"
        R"("keys":1,"frame":1234})");
    record.event = "completed";
    record.success = false;
    // A failed completion has to read false, distinct from the null of an event that carries no
    // result.
    EXPECT_NE(record.ToJsonLine().find(R"("success":false)"), std::string::npos);
}

}  // namespace
}  // namespace tidepool::app
