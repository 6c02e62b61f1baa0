#pragma once

#include <concepts>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace tidepool::engine {
class FrameTime;
}

namespace tidepool::sdk {

// What an SDK stand-in would have sent, one JSON object a line, so a person can read (or `tail -f`) it while
// the game runs. Every line carries the call name and the real time of the frame it was made in. A journal
// without a file (no data folder configured) writes nothing. Callers pass secrets only as Secret::Redacted().
class Journal {
public:
    Journal(std::filesystem::path file, const engine::FrameTime& time);
    Journal(const Journal&) = delete;
    Journal& operator=(const Journal&) = delete;

    using Fields = nlohmann::ordered_json;

    // Appends {"t": seconds, "call": call, ...fields()}. The fields are built only when there is a file: some
    // stand-ins are called on every tap (haptics), and a game without a data folder must not pay for records
    // nobody reads. Safe from any thread; each line is flushed at once.
    template <std::invocable BuildFields>
    void Write(std::string_view call, BuildFields&& fields) {
        std::lock_guard lock(_mutex);
        if (!_file.empty()) Append(call, std::forward<BuildFields>(fields)());
    }
    void Write(std::string_view call) {
        Write(call, [] { return Fields::object(); });
    }

    // Main thread only (the file is cleared if it cannot be opened).
    const std::filesystem::path& File() const { return _file; }
    bool Enabled() const { return !_file.empty(); }

    // Reads a journal back (tools and tests); a line that is not JSON is skipped.
    static std::vector<nlohmann::ordered_json> ReadLines(const std::filesystem::path& file);

private:
    // Under the lock, with a file.
    void Append(std::string_view call, Fields fields);

    std::filesystem::path _file;
    const engine::FrameTime& _time;
    std::mutex _mutex;
    std::ofstream _out;
};

}  // namespace tidepool::sdk
