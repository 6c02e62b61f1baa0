#pragma once

#include "sdk/common/Secret.h"

namespace tidepool::engine {
class JsonField;
}

namespace tidepool::services {

// Credentials of the maker's cross-promotion exchange (empty by default) and the build number it is told.
// The key and secret come from the asset or the environment ({"env": "NAME"}), never from code.
struct CrossPromotionConfig {
    sdk::Secret API_KEY;
    sdk::Secret API_SECRET;
    int BUILD = 0;

    static CrossPromotionConfig FromJson(const engine::JsonField& json);
};

}  // namespace tidepool::services
