#pragma once

#include <string_view>

namespace tidepool::services {

// The layer's own log lines: "Conveyo -> {message}", or "Conveyo - {label} -> {message}".
struct ConveyoLogger {
    static void Log(std::string_view message);
    static void Log(std::string_view label, std::string_view message);
    static void LogError(std::string_view message);
    static void LogError(std::string_view label, std::string_view message);
};

}  // namespace tidepool::services
