#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include <nlohmann/json.hpp>

namespace tidepool::engine {
class RenderTexture;
}

namespace tidepool::services {

// The records of the maker's cross-promotion exchange, exchanged as JSON objects whose keys are the field
// names, in field order. Requests are written with ToJson; answers come from outside and are read only
// through ParseCrossPromotionResponse, which treats them as untrusted.

struct CrossPromotionActionMeta {
    std::string udid;
    std::string platform;
    std::string advertising_id;
    std::string bundle_id;
    int session_id = 0;
    std::string sdk_version;
    std::string os_version;
    std::string device;
    std::string connection_type;
    std::string app_version;
    int app_build = 0;
    std::string engine_version;
    long long client_ts = 0;

    // The three values that change with every request.
    void SetValues(int session, std::string connection, long long timestamp) {
        session_id = session;
        connection_type = std::move(connection);
        client_ts = timestamp;
    }
};

struct CrossPromotionActionPlacement {
    std::string placement_type;
};

struct CrossPromotionActionStrategy {
    std::string id;
    std::string version;
    void SetData(std::string newId, std::string newVersion) {
        id = std::move(newId);
        version = std::move(newVersion);
    }
};

struct CrossPromotionActionCampaign {
    std::string id;
    std::string version;
    void SetData(std::string newId, std::string newVersion) {
        id = std::move(newId);
        version = std::move(newVersion);
    }
};

struct CrossPromotionActionData {
    std::string req_id;
    CrossPromotionActionStrategy strategy;
    CrossPromotionActionCampaign campaign;
};

struct CrossPromotionAction {
    std::string type;
    CrossPromotionActionMeta meta;
};

struct CrossPromotionRequestAction : CrossPromotionAction {
    CrossPromotionActionPlacement placement;
};

struct CrossPromotionClickAction : CrossPromotionAction {
    CrossPromotionActionData data;
};

struct CrossPromotionResponseProject {
    std::string store_url;
    std::string bundle_id;
};

struct CrossPromotionResponseCampaign {
    std::string id;
    std::string version;
    std::string image_url;
};

struct CrossPromotionResponseStrategy {
    std::string id;
    std::string version;
};

struct CrossPromotionResponse {
    std::string status;
    std::string req_id;
};

struct CrossPromotionFillResponse : CrossPromotionResponse {
    CrossPromotionResponseProject project;
    CrossPromotionResponseCampaign campaign;
    CrossPromotionResponseStrategy strategy;
};

struct CrossPromotionErrorResponse : CrossPromotionResponse {
    std::string code;
    std::string message;
};

// What is kept on the device about a filled request.
struct CrossPromotionResult {
    std::shared_ptr<const engine::RenderTexture> texture;
    CrossPromotionFillResponse response;
    bool showed = false;
};

nlohmann::ordered_json ToJson(const CrossPromotionRequestAction& action);
nlohmann::ordered_json ToJson(const CrossPromotionClickAction& action);

// An answer of the exchange: a fill (it names a project) or an error (it carries a code), or why the text was
// refused. The text is untrusted: it must be a JSON object of at most MaxResponseBytes, nested at most
// MaxResponseDepth deep; every field read must have the expected type and at most MaxFieldLength
// characters; store_url must be an https or market link and image_url an https link, both without spaces,
// quotes or control characters. Unknown fields are ignored.
struct CrossPromotionParseError {
    std::string reason;
};
using CrossPromotionAnswer =
    std::variant<CrossPromotionFillResponse, CrossPromotionErrorResponse, CrossPromotionParseError>;

inline constexpr size_t MaxResponseBytes = 64 * 1024;
inline constexpr int MaxResponseDepth = 8;
inline constexpr size_t MaxFieldLength = 2048;

CrossPromotionAnswer ParseCrossPromotionResponse(std::string_view text);

}  // namespace tidepool::services
