/*
 * Turns the text of an answer into an immutable table of settings, serves typed lookups from it
 * and writes it back as text. Parse runs its checks from cheap to costly and builds the object
 * only after the outer shape is right; a bad setting costs just that setting, while a bad
 * assignment ID fails the whole answer. The getters share one path: Find locates the value, a type
 * or range check follows, and a mismatch goes through WrongType before the default is returned.
 */
#include "sdk/remote_config/RemoteConfiguration.h"

#include <cmath>
#include <cstdio>
#include <limits>

#include "engine/log/Log.h"

namespace tidepool::sdk {
namespace {

// Deepest bracket nesting outside strings, so a hostile answer of a million '[' is refused before the parser
// builds anything from it.
int NestingDepth(std::string_view text) {
    int depth = 0;
    int deepest = 0;
    bool inString = false;
    bool escaped = false;
    for (const char c : text) {
        // Brackets inside a string do not count, and a backslash hides the character after it, so
        // an escaped quote does not end the string. For [{"a":"]"}] the depth climbs to 1 and 2,
        // ignores the quoted bracket, and the result is 2.
        if (inString) {
            if (escaped)
                escaped = false;
            else if (c == '\\')
                escaped = true;
            else if (c == '"')
                inString = false;
            continue;
        }
        if (c == '"')
            inString = true;
        else if (c == '{' || c == '[')
            deepest = std::max(deepest, ++depth);
        else if (c == '}' || c == ']')
            --depth;
    }
    return deepest;
}

// FNV-1a over the settings text: a stable ID for answers that carry none.
std::string DerivedAssignmentId(const std::string& settingsText) {
    std::uint64_t hash = 1469598103934665603ull;
    // Reading each byte as unsigned char keeps values above 0x7f from being sign-extended into the
    // upper bits of the hash. The multiplication wraps modulo 2^64, which is well defined for
    // unsigned types.
    for (const unsigned char c : settingsText) hash = (hash ^ c) * 1099511628211ull;
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "local-%016llx", static_cast<unsigned long long>(hash));
    return buffer;
}

// Bytes above 0x7e fail whether char is signed or not: as signed values they are negative and fall
// below 0x20. Empty text passes.
bool IsPrintableAscii(std::string_view text) {
    for (const char c : text)
        if (c < 0x20 || c > 0x7e) return false;
    return true;
}

std::string_view TypeName(const nlohmann::json& value) {
    if (value.is_string()) return "a string";
    if (value.is_boolean()) return "a boolean";
    // Must come before is_number(), which is also true for integers.
    if (value.is_number_integer()) return "an integer";
    if (value.is_number()) return "a number";
    return "of another type";
}

void WrongType(std::string_view key, const nlohmann::json& value, std::string_view wanted) {
    engine::Log::Warning("RemoteConfig - setting \"" + std::string(key) + "\" is " +
                         std::string(TypeName(value)) + ", not " + std::string(wanted) +
                         "; the default is used");
}

// An integral JSON number within [low, high], whether it arrived as signed or unsigned.
template <class T>
bool ReadIntegral(const nlohmann::json& value, T& out) {
    // The parser stores non-negative integers as unsigned and negative ones as signed.
    // is_number_integer() is true for both, so the unsigned case is taken first, where a value
    // above the int64 range can still be compared correctly. Read as int, 3000000000 exceeds
    // 2147483647 and is refused.
    if (value.is_number_unsigned()) {
        const auto v = value.get<std::uint64_t>();
        if (v > static_cast<std::uint64_t>(std::numeric_limits<T>::max())) return false;
        out = static_cast<T>(v);
        return true;
    }
    if (value.is_number_integer()) {
        const auto v = value.get<std::int64_t>();
        if (v < std::numeric_limits<T>::min() || v > std::numeric_limits<T>::max()) return false;
        out = static_cast<T>(v);
        return true;
    }
    // Floats end here even when they hold a whole number, so 3.0 does not count as an integer.
    return false;
}

}  // namespace

std::shared_ptr<const RemoteConfiguration> RemoteConfiguration::Parse(std::string_view answer,
                                                                      std::string& error) {
    // Size and depth are checked on the raw text, before the parser allocates anything for it. A
    // plain answer has depth 2, the outer object and "settings".
    if (answer.size() > kMaxAnswerBytes) {
        error = "the answer is " + std::to_string(answer.size()) + " bytes, more than the " +
                std::to_string(kMaxAnswerBytes) + " accepted";
        return nullptr;
    }
    if (NestingDepth(answer) > kMaxDepth) {
        error = "the answer is nested deeper than " + std::to_string(kMaxDepth) + " levels";
        return nullptr;
    }
    // With exceptions off, a syntax error gives a discarded value, which has to be tested before
    // root is used.
    const nlohmann::json root = nlohmann::json::parse(answer, nullptr, /*allow_exceptions=*/false);
    if (root.is_discarded()) {
        error = "the answer is not valid JSON";
        return nullptr;
    }
    if (!root.is_object()) {
        error = "the answer is not a JSON object";
        return nullptr;
    }
    const auto settings = root.find("settings");
    if (settings == root.end() || !settings->is_object()) {
        error = "the answer has no \"settings\" object";
        return nullptr;
    }

    // Filled through a non-const pointer and handed out as const; a later failure simply drops it
    // with the settings copied so far.
    auto config = std::make_shared<RemoteConfiguration>();
    for (const auto& [key, value] : settings->items()) {
        if (value.is_string() || value.is_boolean() || (value.is_number() && !value.is_number_float()) ||
            (value.is_number_float() && std::isfinite(value.get<double>()))) {
            config->_settings[key] = value;
        } else {
            engine::Log::Warning("RemoteConfig - setting \"" + key + "\" is " + std::string(TypeName(value)) +
                                 " and is left out");
        }
    }

    const auto assignment = root.find("assignmentId");
    // A null ID is treated like a missing one.
    if (assignment != root.end() && !assignment->is_null()) {
        if (!assignment->is_string()) {
            error = "\"assignmentId\" is not a string";
            return nullptr;
        }
        const auto& id = assignment->get_ref<const std::string&>();
        if (id.size() > kMaxAssignmentIdLength || !IsPrintableAscii(id)) {
            error = "\"assignmentId\" is longer than " + std::to_string(kMaxAssignmentIdLength) +
                    " characters or not printable";
            return nullptr;
        }
        config->_assignmentId = id;
    }
    // Covers a missing, null or empty ID. The hash is taken over the kept settings, whose keys are
    // stored sorted, so key order, spacing and left-out settings in the answer do not change the
    // ID.
    if (config->_assignmentId.empty()) config->_assignmentId = DerivedAssignmentId(config->_settings.dump());
    return config;
}

// The pointer leads into _settings and is valid only while this configuration lives.
const nlohmann::json* RemoteConfiguration::Find(std::string_view key) const {
    const auto it = _settings.find(key);
    return it == _settings.end() ? nullptr : &*it;
}

bool RemoteConfiguration::HasKey(std::string_view key) const {
    return Find(key) != nullptr;
}

// Keys come in sorted order, not in the order of the answer.
std::vector<std::string> RemoteConfiguration::Keys() const {
    std::vector<std::string> keys;
    for (const auto& item : _settings.items()) keys.push_back(item.key());
    return keys;
}

std::string RemoteConfiguration::GetString(std::string_view key, std::string_view defaultValue) const {
    const nlohmann::json* value = Find(key);
    if (!value) return std::string(defaultValue);
    if (!value->is_string()) {
        WrongType(key, *value, "a string");
        return std::string(defaultValue);
    }
    return value->get<std::string>();
}

int RemoteConfiguration::GetInt(std::string_view key, int defaultValue) const {
    const nlohmann::json* value = Find(key);
    if (!value) return defaultValue;
    int out = 0;
    if (!ReadIntegral(*value, out)) {
        WrongType(key, *value, "an integer in the int range");
        return defaultValue;
    }
    return out;
}

std::int64_t RemoteConfiguration::GetLong(std::string_view key, std::int64_t defaultValue) const {
    const nlohmann::json* value = Find(key);
    if (!value) return defaultValue;
    std::int64_t out = 0;
    if (!ReadIntegral(*value, out)) {
        WrongType(key, *value, "an integer in the long range");
        return defaultValue;
    }
    return out;
}

float RemoteConfiguration::GetFloat(std::string_view key, float defaultValue) const {
    const nlohmann::json* value = Find(key);
    if (!value) return defaultValue;
    // A non-number becomes NaN, so the finite check below refuses it together with real non-finite
    // values. Integers are accepted.
    const double number = value->is_number() ? value->get<double>() : std::nan("");
    // The range is checked before the cast, because converting a double beyond the float range is
    // undefined. 1e39 is refused, as the largest float is about 3.4e38.
    if (!std::isfinite(number) || std::abs(number) > std::numeric_limits<float>::max()) {
        WrongType(key, *value, "a number in the float range");
        return defaultValue;
    }
    return static_cast<float>(number);
}

bool RemoteConfiguration::GetBool(std::string_view key, bool defaultValue) const {
    const nlohmann::json* value = Find(key);
    if (!value) return defaultValue;
    if (!value->is_boolean()) {
        WrongType(key, *value, "a boolean");
        return defaultValue;
    }
    return value->get<bool>();
}

// The ordered type keeps the ID ahead of the settings. A derived ID is written out like any other,
// so Parse reads it back instead of computing it again.
std::string RemoteConfiguration::ToAnswer() const {
    nlohmann::ordered_json answer;
    answer["assignmentId"] = _assignmentId;
    answer["settings"] = _settings;
    return answer.dump(2);
}

}  // namespace tidepool::sdk
