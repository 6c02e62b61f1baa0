/*
 * Counts sessions and days in the settings store and converts UTC times to fixed-width text and
 * back. Start and a long enough return from the background both go through SetSessionCount, which
 * stores the number, has DayCountCalculation compare the stored date with today, and then raises
 * the event. Only the pause time and the started flag live in memory, so a return counts only
 * after Start has run in this process.
 */
#include "services/SessionCounter.h"

#include <cstdio>

#include "engine/log/Log.h"
#include "engine/storage/SettingsStore.h"

namespace tidepool::services {
namespace {
using namespace std::chrono;
constexpr const char* kNone = "None";
}  // namespace

// The zero padding gives the 19 characters ParseDate insists on: 5 March 2021, 07:08:09 becomes
// "03/05/2021 07:08:09". Changing one pattern means changing the other.
std::string SessionCounter::FormatDate(UtcClock::TimePoint time) {
    const auto day = floor<days>(time);
    const year_month_day date{day};
    const hh_mm_ss clock{floor<seconds>(time - day)};
    char text[32];
    std::snprintf(text, sizeof text, "%02u/%02u/%04d %02d:%02d:%02d", static_cast<unsigned>(date.month()),
                  static_cast<unsigned>(date.day()), static_cast<int>(date.year()),
                  static_cast<int>(clock.hours().count()), static_cast<int>(clock.minutes().count()),
                  static_cast<int>(clock.seconds().count()));
    return text;
}

std::optional<UtcClock::TimePoint> SessionCounter::ParseDate(std::string_view text) {
    // Exactly the stored pattern: the separators are literal, whatever the device's culture.
    if (text.size() != 19 || text[2] != '/' || text[5] != '/' || text[10] != ' ' || text[13] != ':' ||
        text[16] != ':')
        return std::nullopt;
    // Reads a fixed run of digits and yields none at the first other character, so signs and
    // spaces are refused too.
    auto number = [&text](size_t from, size_t length) -> std::optional<int> {
        int value = 0;
        for (size_t i = from; i < from + length; ++i) {
            if (text[i] < '0' || text[i] > '9') return std::nullopt;
            // "27" goes 0, 2, then 2 * 10 + 7 = 27.
            value = value * 10 + (text[i] - '0');
        }
        return value;
    };
    const auto month = number(0, 2), dayOfMonth = number(3, 2), yearNumber = number(6, 4);
    const auto hour = number(11, 2), minute = number(14, 2), second = number(17, 2);
    if (!month || !dayOfMonth || !yearNumber || !hour || !minute || !second) return std::nullopt;
    const year_month_day date{year{*yearNumber}, std::chrono::month{static_cast<unsigned>(*month)},
                              day{static_cast<unsigned>(*dayOfMonth)}};
    // date.ok() knows month lengths and leap years: 02/30/2021 fails here although its digits are
    // fine.
    if (!date.ok() || *hour > 23 || *minute > 59 || *second > 59) return std::nullopt;
    const sys_seconds time = sys_days{date} + hours{*hour} + minutes{*minute} + seconds{*second};
    // The game never wrote a date before 1970, and one past 2262 overflows the clock's nanoseconds.
    if (time < sys_seconds{} || time > floor<seconds>(UtcClock::TimePoint::max())) return std::nullopt;
    return time;
}

int SessionCounter::SessionCount() const {
    return _store.GetInt(SessionCountKey, 0);
}

void SessionCounter::SetSessionCount(int count) {
    _store.SetInt(SessionCountKey, count);
    // Runs before the event, so subscribers already see the new day count and date.
    DayCountCalculation();
    OnSessionCountChanged.Raise();
}

std::string SessionCounter::LastSessionDate() const {
    return _store.GetString(LastSessionDateKey, kNone);
}

int SessionCounter::ConsecutiveDayCount() const {
    return _store.GetInt(ConsecutiveDayCountKey, 0);
}

void SessionCounter::DayCountCalculation() {
    const auto now = _clock.Now();
    auto stored = ParseDate(LastSessionDate());
    if (!stored) {
        // "None" is the normal first run and stays silent; other unreadable text is logged. Either
        // way today is stored and the day count is left as it was.
        if (LastSessionDate() != kNone)
            engine::Log::Warning("Conveyo -> LastSessionDate is not a date; counting days from today");
        _store.SetString(LastSessionDateKey, FormatDate(now));
        return;
    }
    // Whole calendar dates, so the 1st after the 31st is the next day and a clock set back counts nothing.
    if (floor<days>(*stored) < floor<days>(now)) {
        // Adds one however many days have passed. From 01/31 23:59 to 02/01 00:01 counts, though
        // only two minutes went by.
        _store.SetInt(ConsecutiveDayCountKey, ConsecutiveDayCount() + 1);
        // Storing today's date keeps further calls on the same day from counting again.
        _store.SetString(LastSessionDateKey, FormatDate(now));
    }
}

void SessionCounter::Start() {
    // Set before the count changes, so subscribers to the event already find Started() true.
    _started = true;
    SetSessionCount(SessionCount() + 1);
}

void SessionCounter::OnApplicationPause(bool paused) {
    if (paused) {
        _pauseTime = _clock.Now();
        return;
    }
    // A resume that arrives before Start, or without an earlier pause, has nothing to measure and
    // counts nothing.
    if (!_started || !_pauseTime) return;
    const duration<double> away = _clock.Now() - *_pauseTime;
    // The limit itself counts: 60.0 seconds away is a new session, 59.9 is not. A clock set back
    // gives a negative time and no session.
    if (away.count() >= NewSessionAfterSeconds) SetSessionCount(SessionCount() + 1);
}

}  // namespace tidepool::services
