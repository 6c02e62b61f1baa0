#pragma once

#include <nlohmann/json.hpp>

namespace tidepool::remote_config {

// The user half of the attributes sent with every fetch. The game sends none; the record exists so the
// service's request keeps its shape.
struct UserAttributes {
    nlohmann::ordered_json ToJson() const { return nlohmann::ordered_json::object(); }
};

}  // namespace tidepool::remote_config
