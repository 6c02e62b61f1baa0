/*
 * Checks how one analytics call fans out to GameAnalytics, Firebase and Facebook, and in what
 * shape each of them receives it. Events go in through CV_AnalyticsUtility or the manager behind
 * Conveyo::Analytics(), and the tests read them back from one journal per service. The manager has
 * to be started by running the world first, so the fixture runs one second before each test; the
 * tests without the fixture need other start conditions or build their own world.
 */
#include <gtest/gtest.h>

#include "engine/log/Log.h"
#include "services/AnalyticBanding.h"
#include "services/CV_AnalyticsUtility.h"
#include "tests/services/ServicesTestWorld.h"

namespace tidepool::services {
namespace {

using testing::JournalLines;
using testing::ServicesWorld;

// Lines of one event (or user property) name in a journal.
std::vector<nlohmann::ordered_json> Named(const std::filesystem::path& journal, const char* call,
                                          const char* field, const std::string& name) {
    std::vector<nlohmann::ordered_json> found;
    for (auto& line : JournalLines(journal, call))
        if (line[field] == name) found.push_back(std::move(line));
    return found;
}

// The googletest framework builds a new fixture for each test, so the journals start empty and a
// count of one belongs to the test that reads it.
class AnalyticsTest : public ::testing::Test {
protected:
    AnalyticsTest() { game.world.RunFor(1.0); }  // started, Firebase and Facebook ready

    auto GameAnalytics(const std::string& name) {
        return Named(game.Journal("gameanalytics"), "NewDesignEvent", "eventId", name);
    }
    auto Firebase(const std::string& name) {
        return Named(game.Journal("firebase_analytics"), "LogEvent", "name", name);
    }
    auto Facebook(const std::string& name) {
        return Named(game.Journal("facebook"), "LogAppEvent", "logEvent", name);
    }

    ServicesWorld game;
};

TEST_F(AnalyticsTest, PlainEventsReachAllThreeAndParameterEventsNeverGameAnalytics) {
    CV_AnalyticsUtility::SendEvent("GD_LevelComplete");
    CV_AnalyticsUtility::SendEventWithValue("GD_Valued", 3.5f);
    CV_AnalyticsUtility::SendEventWithParameters(
        "ConfigTag", {{"count", 3}, {"InCacheConfig", std::string("A")}, {"ratio", 0.5f}});
    EXPECT_EQ(GameAnalytics("GD_LevelComplete").size(), 1u);
    EXPECT_EQ(Firebase("GD_LevelComplete").size(), 1u);
    EXPECT_EQ(Facebook("GD_LevelComplete").size(), 1u);
    // The same value takes three forms: a value field in GameAnalytics, a parameter named Value in
    // Firebase, and valueToSum in Facebook.
    EXPECT_FLOAT_EQ(GameAnalytics("GD_Valued").at(0)["value"].get<float>(), 3.5f);
    EXPECT_EQ(Firebase("GD_Valued").at(0)["parameters"][0]["name"], "Value");
    EXPECT_FLOAT_EQ(Facebook("GD_Valued").at(0)["valueToSum"].get<float>(), 3.5f);

    EXPECT_TRUE(GameAnalytics("ConfigTag").empty());
    const auto firebase = Firebase("ConfigTag").at(0)["parameters"];
    // Firebase parameters carry a type, and narrow numbers are widened: the int 3 is sent as long
    // and the float 0.5 as double.
    EXPECT_EQ(firebase[0]["type"], "long");
    EXPECT_EQ(firebase[1]["type"], "string");
    EXPECT_EQ(firebase[2]["type"], "double");
    const auto facebook = Facebook("ConfigTag").at(0)["parameters"];
    EXPECT_EQ(facebook["count"], 3);
    EXPECT_EQ(facebook["InCacheConfig"], "A");
}

TEST_F(AnalyticsTest, AParameterOfAnUnsupportedTypeDropsOnlyTheFirebaseHalf) {
    engine::LogCapture log;
    // The bool is not an accepted Firebase type. Firebase loses the whole event, including the
    // valid parameter n, while Facebook still receives it.
    CV_AnalyticsUtility::SendEventWithParameters("GD_Flag", {{"n", 1}, {"won", true}});
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error,
                             "Parameter (won) type must be string, float, double, int, long"));
    EXPECT_TRUE(Firebase("GD_Flag").empty());
    EXPECT_EQ(Facebook("GD_Flag").size(), 1u);
}

TEST_F(AnalyticsTest, ValuedParameterEventsTakeTheSameTypesAndCarryTheValueLast) {
    const AnalyticParameters parameters{{"level", 7}, {"tag", std::string("x")}};
    Conveyo::Analytics().SendEvent("GD_Score", &parameters, 2.f);
    // A null dictionary is accepted when a value comes with it; Firebase then gets the value as
    // its single parameter. Without a value, null is an error, as the next test shows.
    Conveyo::Analytics().SendEvent("GD_OnlyValue", nullptr, 4.f);
    const auto firebase = Firebase("GD_Score").at(0)["parameters"];
    // Two parameters from the dictionary, plus the value, which is added after them at index 2.
    ASSERT_EQ(firebase.size(), 3u);
    EXPECT_EQ(firebase[0]["type"], "long");
    EXPECT_EQ(firebase[2]["name"], "Value");
    EXPECT_EQ(Firebase("GD_OnlyValue").at(0)["parameters"].size(), 1u);
    EXPECT_FLOAT_EQ(Facebook("GD_Score").at(0)["valueToSum"].get<float>(), 2.f);
}

TEST_F(AnalyticsTest, AnEmptyPlatformListOrAMissingDictionaryIsAnErrorAndSendsNothing) {
    engine::LogCapture log;
    Conveyo::Analytics().SendEvent("GD_Nowhere", std::vector<AnalyticPlatform>{});
    Conveyo::Analytics().SendEvent("GD_Nowhere", 1.f, std::vector<AnalyticPlatform>{});
    Conveyo::Analytics().SendEvent("GD_Nowhere", nullptr);
    // Two errors come from the empty platform lists, with and without a value, and one from the
    // null dictionary.
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 3);
    EXPECT_TRUE(log.Contains("You should have at least one AnalyticPlatform"));
    EXPECT_TRUE(log.Contains("parameters can not be null"));
    EXPECT_TRUE(GameAnalytics("GD_Nowhere").empty());
    EXPECT_TRUE(Firebase("GD_Nowhere").empty());
    EXPECT_EQ(Facebook("GD_Nowhere").size(), 1u);  // the dictionary form still reaches Facebook
}

TEST(Analytics, NothingIsSentBeforeTheFacadeHasStartedTheManager) {
    ServicesWorld game;
    // No frame has run yet, so the manager is not started. The event is dropped rather than
    // queued: a second later it still has not appeared.
    CV_AnalyticsUtility::SendEvent("GD_TooEarly");
    game.world.RunFor(1.0);
    EXPECT_TRUE(JournalLines(game.Journal("gameanalytics"), "NewDesignEvent").empty());
    EXPECT_TRUE(JournalLines(game.Journal("facebook"), "LogAppEvent").empty());
}

TEST(Analytics, BandsPickTheLastThresholdAtOrBelowTheValue) {
    struct Case {
        int value;
        std::optional<size_t> band;
    } cases[] = {{5, 0}, {15, 1}, {25, 2}, {20, 2}, {10, 1}, {0, 0}, {-1, std::nullopt}};
    for (const auto& c : cases) EXPECT_EQ(ChooseBand(c.value, {0, 10, 20}), c.band) << c.value;

    ServicesWorld game;
    game.world.RunFor(1.0);
    Conveyo::Analytics().SetCustomDimension("Level", 15, {{"A", 0}, {"B", 10}, {"C", 20}});
    Conveyo::Analytics().SetUserProperty("Money", 25, {0, 10, 20});
    Conveyo::Analytics().SetUserProperty("Money", -1, {0, 10, 20});
    const auto properties = JournalLines(game.Journal("firebase_analytics"), "SetUserProperty");
    // Three calls leave two lines, because -1 falls in no band and sends nothing. 15 is sent as
    // its label B, and 25 as its threshold written as text, 20.
    ASSERT_EQ(properties.size(), 2u);
    EXPECT_EQ(properties[0]["property"], "B");
    EXPECT_EQ(properties[1]["property"], "20");
}

TEST(Analytics, ConsentRefusedBeforeFirebaseIsReadyTurnsCollectionOffOnceItIs) {
    // A check of 5 s leaves room to refuse consent at 1 s, while Firebase is not ready. The run to
    // 5.5 s then passes the end of the check.
    ServicesWorld game({.options = [](ConveyoOptions& o) { o.sdk.firebase.checkSeconds = 5.0; }});
    game.world.RunFor(1.0);
    Conveyo::Analytics().SetConsentStatus(false);
    // Nothing is sent to Firebase yet. The refusal is kept and applied once the check has
    // finished, as a single call.
    EXPECT_TRUE(JournalLines(game.Journal("firebase_analytics"), "SetAnalyticsCollectionEnabled").empty());
    game.world.RunFor(4.5);
    const auto switched = JournalLines(game.Journal("firebase_analytics"), "SetAnalyticsCollectionEnabled");
    ASSERT_EQ(switched.size(), 1u);
    EXPECT_FALSE(switched[0]["enabled"].get<bool>());
}

TEST(Analytics, AFacebookThatFailsToStartIsReportedAndItsEventsAreDropped) {
    // Created before the world so that it also catches the warning logged during start-up.
    engine::LogCapture log;
    ServicesWorld game({.options = [](ConveyoOptions& o) { o.sdk.facebook.initialisationSucceeds = false; }});
    game.world.RunFor(1.0);
    CV_AnalyticsUtility::SendEvent("GD_LevelComplete");
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "Failed to Initialize the Facebook SDK"));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "Facebook Analytics not initialized"));
    EXPECT_TRUE(JournalLines(game.Journal("facebook"), "LogAppEvent").empty());
    // The Facebook failure stays with Facebook: GameAnalytics still gets the event.
    EXPECT_EQ(JournalLines(game.Journal("gameanalytics"), "NewDesignEvent").size(), 1u);
}

}  // namespace
}  // namespace tidepool::services
