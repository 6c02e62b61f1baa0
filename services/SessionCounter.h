#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Event.h"
#include "services/UtcClock.h"

namespace tidepool::engine {
class SettingsStore;
}

namespace tidepool::services {

// Counts sessions (a start, or a return after at least 60 seconds in the background) and the calendar days
// (UTC) on which the game was started, under the keys "AppSessionCount", "LastSessionDate" (UTC,
// "MM/dd/yyyy HH:mm:ss", or "None") and "ConsecutiveDayCount". One per facade.
class SessionCounter {
public:
    static constexpr const char* SessionCountKey = "AppSessionCount";
    static constexpr const char* LastSessionDateKey = "LastSessionDate";
    static constexpr const char* ConsecutiveDayCountKey = "ConsecutiveDayCount";
    static constexpr double NewSessionAfterSeconds = 60.0;

    SessionCounter(engine::SettingsStore& store, const UtcClock& clock) : _store(store), _clock(clock) {}

    int SessionCount() const;
    // Stores the count, recounts the day and announces the change.
    void SetSessionCount(int count);
    std::string LastSessionDate() const;
    int ConsecutiveDayCount() const;
    // Adds one to the day count when today (UTC) is a later calendar date than the stored one.
    void DayCountCalculation();

    void Start();
    void OnApplicationPause(bool paused);
    bool Started() const { return _started; }

    engine::Event<> OnSessionCountChanged;

    static std::string FormatDate(UtcClock::TimePoint time);
    // None when the text is not a date in the stored pattern.
    static std::optional<UtcClock::TimePoint> ParseDate(std::string_view text);

private:
    engine::SettingsStore& _store;
    const UtcClock& _clock;
    std::optional<UtcClock::TimePoint> _pauseTime;
    bool _started = false;
};

}  // namespace tidepool::services
