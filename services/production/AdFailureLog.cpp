/*
 * Turns failed ad outcomes into rate-limited warnings, with one Tally for each pair of outcome and
 * format, so a busy pair cannot silence another.
 */
#include "services/production/AdFailureLog.h"

#include "engine/log/Log.h"

namespace tidepool::services::production {

const char* AdFailureLog::Name(Format format) {
    switch (format) {
        case Format::Interstitial:
            return "interstitial";
        case Format::Rewarded:
            return "rewarded video";
        case Format::Banner:
            return "banner";
    }
    return "ad";
}

void AdFailureLog::Report(Outcome outcome, Format format, float now, const std::string& text) {
    Tally& tally = _tallies[static_cast<size_t>(outcome)][static_cast<size_t>(format)];
    // Events at 10, 30, 50 and 70 s: the first is logged, the next two are counted, and the last,
    // exactly 60 s on, is logged with "2 more". The logged flag lets a first event through while
    // lastLineTime is still 0.
    if (tally.logged && now - tally.lastLineTime < kLineGapSeconds) {
        ++tally.unlogged;
        return;
    }
    std::string line = "MopubAdManager - " + text;
    if (tally.unlogged > 0)
        line += " (" + std::to_string(tally.unlogged) + " more like it since the last such line, not logged)";
    engine::Log::Warning(line);
    tally = {true, now, 0};
}

}  // namespace tidepool::services::production
