/*
 * Checks sign-in, score reports and achievement progress of a local game service. Results arrive
 * through callbacks while the world runs, so a test makes its calls, lets time pass and then
 * compares.
 */
#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "sdk/social/LocalGameService.h"

namespace tidepool::sdk {
namespace {

TEST(LocalGameService, ReportsSucceedOnlyWhenSignedInAndKeepTheBest) {
    engine::World world;
    SdkEnvironment environment;
    LocalGameService service(world, environment);
    std::vector<bool> results;
    // One callback serves all the calls, so the list shows the order of the answers.
    auto record = [&](bool ok) { results.push_back(ok); };
    service.ReportScore(10, "board", record);
    world.RunFor(1.0);
    service.Authenticate(record);
    world.RunFor(environment.gameService.signInSeconds + 0.05);
    EXPECT_TRUE(service.IsAuthenticated());
    service.ReportScore(30, "board", record);
    service.ReportScore(20, "board", record);
    service.IncrementAchievement("ach", 2, record);
    service.IncrementAchievement("ach", 3, record);
    world.RunFor(1.0);
    // The false is the score sent before sign-in; then come the sign-in, two scores and two
    // increments.
    EXPECT_EQ(results, (std::vector<bool>{false, true, true, true, true, true}));
    // The later 20 is answered with success but does not lower the best of 30.
    EXPECT_EQ(service.BestScore("board"), 30);
    // Increments add up: 2 + 3 = 5.
    EXPECT_DOUBLE_EQ(service.Progress("ach"), 5.0);

    // Changed after the service was built, so the service has to look at this environment, not at
    // a copy from construction.
    environment.networkReachable = false;
    service.ReportScore(99, "board", record);
    world.RunFor(1.0);
    EXPECT_FALSE(results.back());
    EXPECT_EQ(service.BestScore("board"), 30);
}

TEST(LocalGameService, AFailingSignInStaysSignedOut) {
    engine::World world;
    SdkEnvironment environment;
    environment.gameService.signInSucceeds = false;
    LocalGameService service(world, environment);
    // Success starts as true so that the false below can only come from the callback.
    bool answered = false, success = true;
    service.Authenticate([&](bool ok) {
        answered = true;
        success = ok;
    });
    world.RunFor(1.0);
    EXPECT_TRUE(answered);
    EXPECT_FALSE(success);
    EXPECT_FALSE(service.IsAuthenticated());
}

}  // namespace
}  // namespace tidepool::sdk
