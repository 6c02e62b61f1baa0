#include "sdk/common/Secret.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace tidepool::sdk {

Secret Secret::FromEnvironment(std::string_view variable) {
    const std::string name(variable);
    const char* value = std::getenv(name.c_str());
    return Secret(value ? std::string(value) : std::string());
}

std::string Secret::Redact(std::string_view value) {
    if (value.empty()) return "<empty>";
    // FNV-1a: enough to tell values apart in a journal, and it reveals no character of the value.
    std::uint32_t hash = 2166136261u;
    for (const char c : value) {
        hash ^= static_cast<std::uint8_t>(c);
        hash *= 16777619u;
    }
    char text[32];
    std::snprintf(text, sizeof text, "<redacted #%08x>", hash);
    return text;
}

}  // namespace tidepool::sdk
