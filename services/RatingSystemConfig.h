#pragma once

#include <string>

namespace tidepool::engine {
class JsonField;
}

namespace tidepool::services {

struct RatingSystemConfig {
    std::string appleAppID;  // the Apple store's id; the Android store link does not need it

    static RatingSystemConfig FromJson(const engine::JsonField& json);
};

}  // namespace tidepool::services
