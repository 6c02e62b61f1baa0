#pragma once

#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "sdk/common/Journal.h"

namespace tidepool::sdk::testing {

// A fresh data folder per test, removed afterwards.
class TempFolder {
public:
    TempFolder() {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::random_device device;
        _path = std::filesystem::temp_directory_path() /
                ("tidepool_" + std::string(info ? info->name() : "test") + "_" + std::to_string(device()));
        std::filesystem::create_directories(_path);
    }
    ~TempFolder() {
        std::error_code error;
        std::filesystem::remove_all(_path, error);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& Path() const { return _path; }

private:
    std::filesystem::path _path;
};

// The journal lines of one call (or of every call when empty).
inline std::vector<nlohmann::ordered_json> JournalLines(const std::filesystem::path& file,
                                                        const std::string& call = {}) {
    std::vector<nlohmann::ordered_json> lines;
    for (auto& line : Journal::ReadLines(file))
        if (call.empty() || line.value("call", "") == call) lines.push_back(std::move(line));
    return lines;
}

// The "event" fields of the notify lines, in order.
inline std::vector<std::string> Notifications(const std::filesystem::path& file) {
    std::vector<std::string> events;
    for (const auto& line : JournalLines(file, "notify")) events.push_back(line.value("event", ""));
    return events;
}

}  // namespace tidepool::sdk::testing
