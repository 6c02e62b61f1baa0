/*
 * Checks how a remote config source is read from four environment variables, and how its location
 * decides which transport it makes. The first test goes through unset, valid and unusable values
 * in turn; the environment belongs to the whole process, so it clears the variables at both ends.
 * The second builds sources directly and shows that an address it cannot serve still gives a
 * working transport, whose fetch answers with a failure.
 */
#include <gtest/gtest.h>

#include <stdlib.h>

#include "engine/core/MainThreadDispatcher.h"
#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "sdk/remote_config/RemoteConfigSource.h"

namespace tidepool::sdk {
namespace {

TEST(RemoteConfigSource, ReadsTheEnvironmentStrictly) {
    // The shell that starts the tests may have these set, which would hide the defaults.
    for (const char* name : {"TIDEPOOL_REMOTE_CONFIG", "TIDEPOOL_REMOTE_CONFIG_DELAY",
                             "TIDEPOOL_REMOTE_CONFIG_FAILURES", "TIDEPOOL_REMOTE_CONFIG_TIMEOUT"})
        ::unsetenv(name);
    const RemoteConfigSource defaults = RemoteConfigSource::FromEnvironment();
    // Only the tail is compared, since the folder in front of it can differ between machines.
    EXPECT_TRUE(defaults.location.ends_with("remote_config/example.json")) << defaults.location;
    EXPECT_EQ(defaults.delaySeconds, 0);
    EXPECT_EQ(defaults.failingFetches, 0);
    EXPECT_FALSE(defaults.failEveryFetch);

    ::setenv("TIDEPOOL_REMOTE_CONFIG", "http://127.0.0.1:9/rc", 1);
    ::setenv("TIDEPOOL_REMOTE_CONFIG_DELAY", "2.5", 1);
    ::setenv("TIDEPOOL_REMOTE_CONFIG_FAILURES", "all", 1);
    ::setenv("TIDEPOOL_REMOTE_CONFIG_TIMEOUT", "3", 1);
    const RemoteConfigSource set = RemoteConfigSource::FromEnvironment();
    EXPECT_EQ(set.location, "http://127.0.0.1:9/rc");
    EXPECT_EQ(set.delaySeconds, 2.5);
    // The word "all" sets this flag, whereas a number of failures goes to failingFetches.
    EXPECT_TRUE(set.failEveryFetch);
    EXPECT_EQ(set.timeoutSeconds, 3);

    // Capturing starts after the valid read, so the count of three below belongs to the three bad
    // values.
    engine::LogCapture log;
    ::setenv("TIDEPOOL_REMOTE_CONFIG_DELAY", "soon", 1);
    ::setenv("TIDEPOOL_REMOTE_CONFIG_FAILURES", "-2", 1);
    ::setenv("TIDEPOOL_REMOTE_CONFIG_TIMEOUT", "0", 1);
    // A bad value falls back by itself: "soon" is no number and "-2" is negative, so both give 0,
    // while a timeout of "0" gives the default of 10.
    const RemoteConfigSource bad = RemoteConfigSource::FromEnvironment();
    EXPECT_EQ(bad.delaySeconds, 0);
    EXPECT_EQ(bad.failingFetches, 0);
    EXPECT_EQ(bad.timeoutSeconds, 10);
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 3);
    for (const char* name : {"TIDEPOOL_REMOTE_CONFIG", "TIDEPOOL_REMOTE_CONFIG_DELAY",
                             "TIDEPOOL_REMOTE_CONFIG_FAILURES", "TIDEPOOL_REMOTE_CONFIG_TIMEOUT"})
        ::unsetenv(name);
}

TEST(RemoteConfigSource, PicksTheTransportAndTurnsABadAddressIntoFailingFetches) {
    engine::World world;
    auto& dispatcher = world.System<engine::MainThreadDispatcher>();
    EXPECT_EQ(RemoteConfigSource{.location = "http://h:81/x"}.MakeTransport(dispatcher)->Describe(),
              "http http://h:81/x");
    EXPECT_EQ(RemoteConfigSource{.location = "answers/a.json"}.MakeTransport(dispatcher)->Describe(),
              "file answers/a.json");

    engine::LogCapture log;
    auto refused = RemoteConfigSource{.location = "https://h/x"}.MakeTransport(dispatcher);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "no TLS"));
    // Starts empty, so a callback that never ran can be told from one that brought a failure.
    std::optional<TransportAnswer> answer;
    refused->Fetch("{}", [&](TransportAnswer a) { answer = std::move(a); });
    world.Frame();
    ASSERT_TRUE(answer);
    EXPECT_FALSE(answer->ok);
    EXPECT_NE(answer->error.find("no TLS"), std::string::npos);
}

}  // namespace
}  // namespace tidepool::sdk
