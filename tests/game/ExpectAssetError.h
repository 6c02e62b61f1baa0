#pragma once

#include <functional>
#include <string>
#include <string_view>

#include <gtest/gtest.h>

#include "engine/assets/AssetError.h"

namespace tidepool::testing {

// For the tables of broken content: load must refuse it with an error that names the file and says what is
// wrong (the message, with the field's path).
inline void ExpectAssetError(const std::function<void()>& load, std::string_view file, std::string_view message) {
    try {
        load();
        ADD_FAILURE() << "accepted: " << message;
    } catch (const engine::AssetError& e) {
        EXPECT_NE(std::string(e.what()).find(file), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find(message), std::string::npos) << e.what();
    }
}

}  // namespace tidepool::testing
