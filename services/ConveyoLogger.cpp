/*
 * Puts the layer's prefix on a message and passes the finished text to the engine log, at info
 * level for Log and at error level for LogError; no state is kept between calls.
 */
#include "services/ConveyoLogger.h"

#include <string>

#include "engine/log/Log.h"

namespace tidepool::services {
namespace {
std::string Format(std::string_view message) {
    // The view is copied into a std::string because + does not join a literal and a string_view.
    return "Conveyo -> " + std::string(message);
}
std::string Format(std::string_view label, std::string_view message) {
    return "Conveyo - " + std::string(label) + " -> " + std::string(message);
}
}  // namespace

void ConveyoLogger::Log(std::string_view message) {
    engine::Log::Info(Format(message));
}
void ConveyoLogger::Log(std::string_view label, std::string_view message) {
    engine::Log::Info(Format(label, message));
}
void ConveyoLogger::LogError(std::string_view message) {
    engine::Log::Error(Format(message));
}
void ConveyoLogger::LogError(std::string_view label, std::string_view message) {
    engine::Log::Error(Format(label, message));
}

}  // namespace tidepool::services
