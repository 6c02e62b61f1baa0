#include <gtest/gtest.h>

#include "engine/storage/MemorySettingsStore.h"
#include "services/SessionCounter.h"
#include "tests/services/ServicesTestWorld.h"

namespace tidepool::services {
namespace {

using testing::ServicesWorld;
using testing::Utc;

TEST(Sessions, TheFirstStartCountsOneSessionTodayAndAsksForOneFetch) {
    ServicesWorld game;
    game.world.Frame();
    EXPECT_EQ(game.store.GetInt("AppSessionCount", -1), 1);
    EXPECT_EQ(game.store.GetString("LastSessionDate"), "01/31/2025 10:00:00");
    EXPECT_EQ(game.store.GetInt("ConsecutiveDayCount"), 0);
    EXPECT_EQ(game.remote->fetches, 1);
}

TEST(Sessions, OnlyABackgroundStayOfSixtySecondsOrMoreBeginsASession) {
    ServicesWorld game;
    game.world.RunFrames(10);
    game.Background(59.0 - 1.0 / 60.0);  // 59 s between the pause and the resume
    EXPECT_EQ(game.store.GetInt("AppSessionCount"), 1);
    EXPECT_EQ(game.remote->fetches, 1);
    game.Background(60.0 - 1.0 / 60.0);
    EXPECT_EQ(game.store.GetInt("AppSessionCount"), 2);
    EXPECT_EQ(game.remote->fetches, 2);
}

// A settable UTC clock for the calendar cases.
class ManualUtcClock final : public UtcClock {
public:
    TimePoint Now() const override { return now; }
    TimePoint now;
};

TEST(Sessions, DaysAreCountedByCalendarDateAcrossMonthAndYearEnds) {
    struct Step {
        UtcClock::TimePoint now;
        int expectedDays;
    } steps[] = {
        {Utc(2025, 1, 30), 0},                            // first start: the date is stored, nothing counted
        {Utc(2025, 1, 30, 23), 0},                        // same day
        {Utc(2025, 1, 31), 1},                            // next day within the month
        {Utc(2025, 2, 1), 2},                             // the 1st after a counted 31st
        {Utc(2025, 2, 15), 3},                            // a day later in the month, several days on
        {Utc(2025, 2, 10), 3},                            // the clock set back: nothing
        {Utc(2025, 12, 31), 4},    {Utc(2026, 1, 1), 5},  // across the year end
    };
    engine::MemorySettingsStore store;
    ManualUtcClock clock;
    SessionCounter counter(store, clock);
    for (const auto& step : steps) {
        clock.now = step.now;
        counter.DayCountCalculation();
        EXPECT_EQ(counter.ConsecutiveDayCount(), step.expectedDays) << SessionCounter::FormatDate(step.now);
    }
    EXPECT_EQ(counter.LastSessionDate(), "01/01/2026 10:00:00");
}

TEST(Sessions, DatesKeepTheirLiteralPatternAndABrokenStoredDateRestartsTheCount) {
    EXPECT_EQ(SessionCounter::ParseDate("02/29/2024 23:59:58"),
              Utc(2024, 2, 29, 23) + std::chrono::minutes(59) + std::chrono::seconds(58));
    for (const char* bad : {"None", "2024-02-29 10:00:00", "02/30/2025 10:00:00", "13/01/2025 10:00:00",
                            "01/01/2025 24:00:00", "1/1/2025 10:00:00", "01/01/2025 10:00:0x",
                            // years the clock cannot hold, and a date before any the game wrote
                            "01/01/0001 00:00:00", "01/01/2263 00:00:00", "12/31/1969 23:59:59"})
        EXPECT_FALSE(SessionCounter::ParseDate(bad)) << bad;

    engine::MemorySettingsStore store;
    store.SetString("LastSessionDate", "31.01.2025 10:00");  // written by some other culture's form
    store.SetInt("ConsecutiveDayCount", 7);
    ManualUtcClock clock;
    clock.now = Utc(2025, 3, 1);
    SessionCounter counter(store, clock);
    counter.DayCountCalculation();
    EXPECT_EQ(counter.ConsecutiveDayCount(), 7);
    EXPECT_EQ(counter.LastSessionDate(), "03/01/2025 10:00:00");
}

TEST(Sessions, AStartOnTheNextDayCountsItThroughTheFacade) {
    ServicesWorld today({.store =
                             [](engine::SettingsStore& s) {
                                 s.SetString("LastSessionDate", "01/31/2025 22:00:00");
                                 s.SetInt("AppSessionCount", 4);
                             },
                         .start = Utc(2025, 2, 1, 8)});
    today.world.Frame();
    EXPECT_EQ(today.store.GetInt("AppSessionCount"), 5);
    EXPECT_EQ(today.store.GetInt("ConsecutiveDayCount"), 1);
    EXPECT_EQ(today.store.GetString("LastSessionDate"), "02/01/2025 08:00:00");
}

}  // namespace
}  // namespace tidepool::services
