/*
 * Hands each log line to the installed sinks, or to standard error when there are none, through
 * one process-wide state guarded by a mutex. Write copies what it needs under the lock and calls
 * the sinks after releasing it. LogCapture is itself a sink, installed by its constructor and
 * removed by its destructor.
 */
#include "engine/log/Log.h"

#include <algorithm>
#include <cstdio>
#include <mutex>

namespace tidepool::engine {
namespace {

struct SinkEntry {
    int id;
    Log::Sink sink;
};

struct LogState {
    std::mutex mutex;
    std::vector<SinkEntry> sinks;
    int nextId = 1;
    bool console = true;
};

LogState& State() {
    // Built on first use, so static initialisers in other files can log too.
    static LogState state;
    return state;
}

}  // namespace

std::string_view ToString(LogLevel level) {
    switch (level) {
        case LogLevel::Info: return "info";
        case LogLevel::Warning: return "warning";
        case LogLevel::Error: return "error";
        case LogLevel::Exception: return "exception";
    }
    return "?";
}

void Log::Write(LogLevel level, std::string_view text) {
    LogState& state = State();
    std::vector<SinkEntry> sinks;
    bool console = false;
    {
        std::lock_guard lock(state.mutex);
        // Working on a copy lets a sink log, or add and remove sinks, without deadlocking on the
        // mutex or upsetting the loop below.
        sinks = state.sinks;
        console = state.console;
    }
    LogLine line{level, std::string(text)};
    if (sinks.empty()) {
        // Passing data() to %s relies on ToString returning whole string literals, which end in a
        // null.
        if (console) std::fprintf(stderr, "[%s] %s\n", ToString(level).data(), line.text.c_str());
        return;
    }
    for (auto it = sinks.rbegin(); it != sinks.rend(); ++it) it->sink(line);
}

int Log::AddSink(Sink sink) {
    LogState& state = State();
    std::lock_guard lock(state.mutex);
    // Ids count up and are not handed out again, so a stale id cannot remove a newer sink.
    int id = state.nextId++;
    state.sinks.push_back({id, std::move(sink)});
    return id;
}

void Log::RemoveSink(int id) {
    LogState& state = State();
    std::lock_guard lock(state.mutex);
    std::erase_if(state.sinks, [id](const SinkEntry& e) { return e.id == id; });
}

void Log::SetConsoleEnabled(bool enabled) {
    LogState& state = State();
    std::lock_guard lock(state.mutex);
    state.console = enabled;
}

// The sink holds this, so the object must stay where it is. _lines is declared before _sinkId and
// therefore exists before the sink is installed.
LogCapture::LogCapture() : _sinkId(Log::AddSink([this](const LogLine& line) { _lines.push_back(line); })) {}

LogCapture::~LogCapture() { Log::RemoveSink(_sinkId); }

bool LogCapture::Contains(std::string_view fragment) const {
    return std::any_of(_lines.begin(), _lines.end(),
                       [&](const LogLine& l) { return l.text.find(fragment) != std::string::npos; });
}

bool LogCapture::Contains(LogLevel level, std::string_view fragment) const {
    return std::any_of(_lines.begin(), _lines.end(), [&](const LogLine& l) {
        return l.level == level && l.text.find(fragment) != std::string::npos;
    });
}

int LogCapture::Count(LogLevel level) const {
    return static_cast<int>(std::count_if(_lines.begin(), _lines.end(),
                                          [level](const LogLine& l) { return l.level == level; }));
}

}  // namespace tidepool::engine
