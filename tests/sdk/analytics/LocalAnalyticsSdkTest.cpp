/*
 * Exercises the four local SDKs through the fixture below and judges them by the JSON-lines
 * journals they leave in the temporary folder's "sdk" directory. The typical path is to fill in
 * the environment, build the SDK, make calls on both sides of a start or a switch, then read the
 * records back by call name. A refused call still leaves a record, so the "sent" flag carries the
 * result and the index of a record follows the order of the calls. Environment fields are set
 * before the SDK is built from them.
 */
#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "sdk/analytics/LocalFacebook.h"
#include "sdk/analytics/LocalFirebaseAnalytics.h"
#include "sdk/analytics/LocalGameAnalytics.h"
#include "sdk/attribution/LocalAttribution.h"
#include "tests/sdk/SdkTestSupport.h"

namespace tidepool::sdk {
namespace {

// The constructor body runs once folder and environment exist, so dataFolder is already set when a
// test body builds its SDK.
class AnalyticsSdkTest : public ::testing::Test {
protected:
    AnalyticsSdkTest() { environment.dataFolder = folder.Path(); }
    std::filesystem::path File(const char* name) const { return folder.Path() / "sdk" / name; }

    testing::TempFolder folder;
    SdkEnvironment environment;
    engine::World world;
};

TEST_F(AnalyticsSdkTest, GameAnalyticsSubmitsOnlyInitialisedAndSwitchedOn) {
    environment.gameAnalytics.gameKey = Secret("ga-game-key-123");
    LocalGameAnalytics sdk(world, environment);
    sdk.NewDesignEvent("early");
    sdk.Initialize();
    sdk.NewDesignEvent("valued", 2.5f);
    sdk.SetEnabledEventSubmission(false);
    sdk.NewDesignEvent("refused");
    const auto lines = testing::JournalLines(File("gameanalytics.jsonl"), "NewDesignEvent");
    // All three calls are journaled: the one before Initialize and the one after the switch went
    // off differ from the middle one only in being marked unsent.
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_FALSE(lines[0]["sent"].get<bool>());
    EXPECT_TRUE(lines[1]["sent"].get<bool>());
    EXPECT_FLOAT_EQ(lines[1]["value"].get<float>(), 2.5f);
    EXPECT_FALSE(lines[2]["sent"].get<bool>());
    EXPECT_NE(testing::JournalLines(File("gameanalytics.jsonl"), "Initialize")[0]["gameKey"],
              "ga-game-key-123");
}

TEST_F(AnalyticsSdkTest, FirebaseKeepsParameterTypesAndTheCollectionSwitch) {
    LocalFirebaseAnalytics sdk(world, environment);
    // The int64_t and std::string wrappers fix the C++ type of each value, which decides the type
    // name in the journal: 3 becomes "long" and 1.5 becomes "double".
    sdk.LogEvent("e", {{"i", std::int64_t{3}}, {"s", std::string("x")}, {"f", 1.5}});
    sdk.SetAnalyticsCollectionEnabled(false);
    sdk.LogEvent("off");
    const auto lines = testing::JournalLines(File("firebase_analytics.jsonl"), "LogEvent");
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0]["parameters"][0]["type"], "long");
    EXPECT_EQ(lines[0]["parameters"][1]["type"], "string");
    EXPECT_EQ(lines[0]["parameters"][2]["type"], "double");
    EXPECT_TRUE(lines[0]["sent"].get<bool>());
    EXPECT_FALSE(lines[1]["sent"].get<bool>());
}

TEST_F(AnalyticsSdkTest, FacebookInitialisesLaterAndRedactsItsClientToken) {
    environment.facebook.clientToken = Secret("fb-client-token");
    LocalFacebook sdk(world, environment);
    bool completed = false;
    sdk.Init(sdk.Settings(), "en_US", [&] { completed = true; });
    EXPECT_FALSE(sdk.IsInitialized());
    // Initialisation runs on the world's clock, so nothing completes until frames run. The extra
    // 0.05 s is three frames of 1/60 s and keeps frame rounding from ending the run just short of
    // the configured time.
    world.RunFor(environment.facebook.initialisationSeconds + 0.05);
    EXPECT_TRUE(completed);
    EXPECT_TRUE(sdk.IsInitialized());
    FacebookSdk::Parameters parameters{{"n", 1}, {"b", true}};
    // The switch has to come before the event, because the record carries the advertiser setting
    // along with the event's own parameters.
    sdk.SetAdvertiserIdCollectionEnabled(false);
    sdk.LogAppEvent("e", 2.f, &parameters);
    const auto event = testing::JournalLines(File("facebook.jsonl"), "LogAppEvent").at(0);
    EXPECT_EQ(event["parameters"]["n"], 1);
    EXPECT_FALSE(event["advertiserId"].get<bool>());
    EXPECT_NE(testing::JournalLines(File("facebook.jsonl"), "Init")[0]["clientToken"], "fb-client-token");
}

TEST_F(AnalyticsSdkTest, AttributionSendsAfterStartHidesTokensAndDropsRepeatedTransactions) {
    LocalAttribution sdk(world, environment);
    sdk.TrackEvent(AttributionEvent("tok-early"));
    sdk.Start({Secret("app-token-xyz"), AttributionEnvironment::Production, AttributionLogLevel::Suppress});
    AttributionEvent event("tok-abc");
    event.AddCallbackParameter("ok", "1");
    // Both sends below carry the transaction id "t1", so the second counts as a repeat: it is
    // still journaled as lines[2], but with "sent" false.
    event.transactionId = "t1";
    sdk.TrackEvent(event);
    sdk.TrackEvent(event);
    const auto lines = testing::JournalLines(File("attribution.jsonl"), "TrackEvent");
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_FALSE(lines[0]["sent"].get<bool>());
    EXPECT_TRUE(lines[1]["sent"].get<bool>());
    EXPECT_EQ(lines[1]["callbackParameters"]["ok"], "1");
    // Redacting equal text gives equal output, so the expected value can be computed here without
    // the plain token being in the journal.
    EXPECT_EQ(lines[1]["eventToken"], Secret::Redact("tok-abc"));
    EXPECT_FALSE(lines[2]["sent"].get<bool>());
    EXPECT_EQ(testing::JournalLines(File("attribution.jsonl"), "Start")[0]["appToken"],
              Secret::Redact("app-token-xyz"));
}

}  // namespace
}  // namespace tidepool::sdk
