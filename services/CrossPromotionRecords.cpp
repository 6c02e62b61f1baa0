/*
 * Turns the cross-promotion requests into JSON and an answer's text into a fill, an error or a
 * reason for refusal. The parser checks size and nesting before it builds any JSON value, then
 * reads the fields through small helpers that throw Refused on the first one that breaks a rule.
 * ParseCrossPromotionResponse catches that exception and returns its message as the reason, so
 * callers handle a bad field as a value.
 */
#include "services/CrossPromotionRecords.h"

#include <stdexcept>

namespace tidepool::services {
namespace {

// ordered_json keeps the keys in the order written here, whereas plain nlohmann::json would sort
// them by name.
nlohmann::ordered_json Meta(const CrossPromotionActionMeta& m) {
    return {{"udid", m.udid},
            {"platform", m.platform},
            {"advertising_id", m.advertising_id},
            {"bundle_id", m.bundle_id},
            {"session_id", m.session_id},
            {"sdk_version", m.sdk_version},
            {"os_version", m.os_version},
            {"device", m.device},
            {"connection_type", m.connection_type},
            {"app_version", m.app_version},
            {"app_build", m.app_build},
            {"engine_version", m.engine_version},
            {"client_ts", m.client_ts}};
}

// Nesting depth of a JSON text, counted before parsing so a hostile answer cannot make the parser (or the
// value's destruction) recurse without bound.
int NestingDepth(std::string_view text) {
    // Brackets inside strings do not count: {"a":["[["]} gives 2, one for the object and one for
    // the array.
    int depth = 0, deepest = 0;
    bool inString = false, escaped = false;
    for (const char c : text) {
        if (inString) {
            if (escaped)
                escaped = false;
            else if (c == '\\')
                escaped = true;
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '{' || c == '[') {
            deepest = std::max(deepest, ++depth);
        } else if (c == '}' || c == ']') {
            // An unmatched closer can take the depth below zero, but the parser rejects the text
            // at that same character, so deeper brackets after it are never parsed.
            --depth;
        }
    }
    return deepest;
}

struct Refused : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Returns a reference into the parsed document, which must outlive it.
const nlohmann::json& Object(const nlohmann::json& parent, const char* key) {
    auto it = parent.find(key);
    if (it == parent.end() || !it->is_object()) throw Refused(std::string(key) + " must be an object");
    return *it;
}

std::string Text(const nlohmann::json& parent, const char* key) {
    auto it = parent.find(key);
    if (it == parent.end() || !it->is_string()) throw Refused(std::string(key) + " must be a string");
    std::string value = it->get<std::string>();
    // The length is counted in bytes after JSON escapes are decoded: 2048 pass, 2049 are refused.
    // An empty string is accepted.
    if (value.size() > MaxFieldLength) throw Refused(std::string(key) + " is too long");
    return value;
}

bool IsPlainLink(const std::string& url) {
    // Only printable ASCII gets through. Bytes from 0x80 up are negative where char is signed and
    // fail the first test; where it is unsigned they fail the second.
    for (const char c : url)
        if (c <= ' ' || c >= 127 || c == '"' || c == '\'' || c == '`' || c == '\\' || c == '<' || c == '>')
            return false;
    return true;
}

std::string Link(const nlohmann::json& parent, const char* key, bool storeLinkAllowed) {
    std::string url = Text(parent, key);
    const bool scheme = url.starts_with("https://") || (storeLinkAllowed && url.starts_with("market://"));
    if (!scheme || !IsPlainLink(url)) throw Refused(std::string(key) + " is not an acceptable link");
    return url;
}

}  // namespace

nlohmann::ordered_json ToJson(const CrossPromotionRequestAction& action) {
    return {{"type", action.type},
            {"meta", Meta(action.meta)},
            {"placement", {{"placement_type", action.placement.placement_type}}}};
}

nlohmann::ordered_json ToJson(const CrossPromotionClickAction& action) {
    const auto& d = action.data;
    return {{"type", action.type},
            {"meta", Meta(action.meta)},
            {"data",
             {{"req_id", d.req_id},
              {"strategy", {{"id", d.strategy.id}, {"version", d.strategy.version}}},
              {"campaign", {{"id", d.campaign.id}, {"version", d.campaign.version}}}}}};
}

CrossPromotionAnswer ParseCrossPromotionResponse(std::string_view text) {
    // The order matters: the cheap size test bounds the depth scan, and the depth scan bounds the
    // parser's recursion.
    if (text.size() > MaxResponseBytes) return CrossPromotionParseError{"the answer is too large"};
    if (NestingDepth(text) > MaxResponseDepth)
        return CrossPromotionParseError{"the answer is nested too deeply"};
    // With exceptions turned off, malformed text yields a discarded value, which the next test
    // catches.
    const nlohmann::json json = nlohmann::json::parse(text, nullptr, false);
    if (json.is_discarded() || !json.is_object())
        return CrossPromotionParseError{"the answer is not a JSON object"};
    try {
        const std::string status = Text(json, "status");
        const std::string requestId = Text(json, "req_id");
        // The mere presence of code selects the error form, even beside a project; a null code is
        // then refused by Text as not being a string.
        if (json.contains("code")) {
            CrossPromotionErrorResponse error;
            error.status = status;
            error.req_id = requestId;
            error.code = Text(json, "code");
            error.message = Text(json, "message");
            return error;
        }
        CrossPromotionFillResponse fill;
        fill.status = status;
        fill.req_id = requestId;
        const auto& project = Object(json, "project");
        // Braced values are evaluated left to right and fill the members in declaration order, so
        // reordering the struct's fields would swap values silently.
        fill.project = {Link(project, "store_url", true), Text(project, "bundle_id")};
        const auto& campaign = Object(json, "campaign");
        fill.campaign = {Text(campaign, "id"), Text(campaign, "version"), Link(campaign, "image_url", false)};
        const auto& strategy = Object(json, "strategy");
        fill.strategy = {Text(strategy, "id"), Text(strategy, "version")};
        return fill;
    } catch (const Refused& refused) {
        return CrossPromotionParseError{refused.what()};
    }
}

}  // namespace tidepool::services
