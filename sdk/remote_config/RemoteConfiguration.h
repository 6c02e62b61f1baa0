#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace tidepool::sdk {

// One configuration as the remote-configuration service hands it out: the assignment ID of the test group the
// player was placed in and a flat table of settings (strings, numbers, booleans). Immutable once built, so a
// holder of a shared pointer keeps reading exactly the values it was given while newer fetches replace the
// client's own pointer.
//
// The answer format, shared by the JSON-file and HTTP transports and by the file the client keeps between
// runs:
//
//   { "assignmentId": "designer-example",
//     "settings": { "ConfigID": "example", "WheelTurnCount": 3, "GameDescriptions": false, ... } }
//
// Every answer is untrusted: it must be a JSON object of at most kMaxAnswerBytes, nested no deeper than
// kMaxDepth, with a "settings" object; a setting of any other type than string, number or boolean is left
// out with a log line. "assignmentId" is optional; without one the ID is derived from the settings, so a
// configuration that was fetched always has a non-empty ID.
class RemoteConfiguration {
public:
    static constexpr size_t kMaxAnswerBytes = 1u << 20;
    static constexpr int kMaxDepth = 8;
    static constexpr size_t kMaxAssignmentIdLength = 128;

    // The configuration of a device that never fetched: no assignment ID, no settings.
    RemoteConfiguration() = default;

    // Parses an answer; on failure returns null and says why in `error`.
    static std::shared_ptr<const RemoteConfiguration> Parse(std::string_view answer, std::string& error);

    const std::string& AssignmentId() const { return _assignmentId; }
    bool HasKey(std::string_view key) const;
    std::vector<std::string> Keys() const;

    // Typed lookups: the stored value, or the default when the key is absent. A value of another type (a
    // string read as an int, a fraction or an out-of-range number read as an int or long) also gives the
    // default, with a log line naming the key.
    std::string GetString(std::string_view key, std::string_view defaultValue) const;
    int GetInt(std::string_view key, int defaultValue) const;
    float GetFloat(std::string_view key, float defaultValue) const;
    bool GetBool(std::string_view key, bool defaultValue) const;
    std::int64_t GetLong(std::string_view key, std::int64_t defaultValue) const;

    // The answer format again (what the client keeps between runs).
    std::string ToAnswer() const;

private:
    const nlohmann::json* Find(std::string_view key) const;

    std::string _assignmentId;
    nlohmann::json _settings = nlohmann::json::object();
};

}  // namespace tidepool::sdk
