/*
 * Checks the threading and timing of the Firebase dependency check, and what Crashlytics journals
 * around its collection switch. The check runs on another thread, but its callback is handed back
 * to the main thread and only after the configured time on the world's clock. Tests therefore have
 * to run frames to receive an answer.
 */
#include <gtest/gtest.h>

#include <thread>

#include "engine/core/World.h"
#include "sdk/crash/LocalCrashlytics.h"
#include "sdk/crash/LocalFirebaseApp.h"
#include "tests/sdk/SdkTestSupport.h"

namespace tidepool::sdk {
namespace {

TEST(LocalFirebaseApp, ChecksOffTheMainThreadAndAnswersOnItAfterTheCheckTime) {
    testing::TempFolder folder;
    SdkEnvironment environment;
    environment.dataFolder = folder.Path();
    environment.firebase.checkSeconds = 0.5;
    engine::World world;
    LocalFirebaseApp firebase(world, environment);
    std::string status;
    bool onMainThread = false;
    const auto mainThread = std::this_thread::get_id();
    // The callback captures locals by reference and notes its thread, so the assertions can run
    // afterwards on the main thread.
    firebase.CheckAndFixDependenciesAsync([&](const std::string& s) {
        status = s;
        onMainThread = std::this_thread::get_id() == mainThread;
    });
    // 0.45 s is still short of the 0.5 s check time, while the next 0.1 s carries the clock to
    // about 0.55 s and past it.
    world.RunFor(0.45);
    EXPECT_TRUE(status.empty());
    world.RunFor(0.1);
    EXPECT_EQ(status, FirebaseApp::kAvailable);
    EXPECT_TRUE(onMainThread);
    const auto check = testing::JournalLines(folder.Path() / "sdk" / "firebase.jsonl", "DependencyCheck");
    ASSERT_EQ(check.size(), 1u);
    // The record is made by the check itself, so it says false although the callback above ran on
    // the main thread.
    EXPECT_FALSE(check[0]["onMainThread"].get<bool>());
}

TEST(LocalFirebaseApp, ReportsTheConfiguredFailureReason) {
    SdkEnvironment environment;
    // A configured status is passed to the callback word for word; no data folder is set, so the
    // answer does not depend on a journal.
    environment.firebase.dependencyStatus = "UnavailableUpdateRequired";
    engine::World world;
    LocalFirebaseApp firebase(world, environment);
    std::string status;
    firebase.CheckAndFixDependenciesAsync([&](const std::string& s) { status = s; });
    world.RunFor(1.0);
    EXPECT_EQ(status, "UnavailableUpdateRequired");
}

TEST(LocalCrashlytics, JournalsReportsWithTheCollectionSwitch) {
    testing::TempFolder folder;
    SdkEnvironment environment;
    environment.dataFolder = folder.Path();
    engine::World world;
    LocalCrashlytics crashlytics(world, environment);
    crashlytics.Log("level 3 loaded");
    // The switch acts on later calls only: the earlier Log stays marked as sent, and the exception
    // is still recorded in full but marked unsent.
    crashlytics.SetCrashlyticsCollectionEnabled(false);
    crashlytics.LogException("std::runtime_error", "boom");
    const auto file = folder.Path() / "sdk" / "crashlytics.jsonl";
    EXPECT_TRUE(testing::JournalLines(file, "Log")[0]["sent"].get<bool>());
    const auto exception = testing::JournalLines(file, "LogException");
    ASSERT_EQ(exception.size(), 1u);
    EXPECT_EQ(exception[0]["message"], "boom");
    EXPECT_FALSE(exception[0]["sent"].get<bool>());
}

}  // namespace
}  // namespace tidepool::sdk
