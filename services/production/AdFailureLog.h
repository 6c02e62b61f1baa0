#pragma once

#include <array>
#include <cstddef>
#include <string>

namespace tidepool::services::production {

// The game's log lines for ad outcomes that went wrong. A network that is down fails every retry, all session
// long, so the lines are rate-limited per outcome and ad format: the first one is logged at once, later ones
// at most once a minute (real time), that line saying how many went unlogged since the previous one. A reader
// thus always sees that something fails and roughly how often, and a dead network adds a line a minute at
// most.
class AdFailureLog {
public:
    enum class Outcome { LoadFailed, NoFill, ShowFailed, Unanswered };
    enum class Format { Interstitial, Rewarded, Banner };
    static constexpr float kLineGapSeconds = 60.f;

    static const char* Name(Format format);

    // One outcome event at `now` (real seconds); `text` says what happened and goes to the log as a warning
    // when the limit allows, otherwise the event is counted for the next line.
    void Report(Outcome outcome, Format format, float now, const std::string& text);

private:
    struct Tally {
        bool logged = false;
        float lastLineTime = 0.f;
        int unlogged = 0;
    };
    static constexpr size_t kOutcomes = 4;
    static constexpr size_t kFormats = 3;

    std::array<std::array<Tally, kFormats>, kOutcomes> _tallies{};
};

}  // namespace tidepool::services::production
