#pragma once

#include <string>

#include "engine/core/Component.h"

namespace tidepool::sdk {

// The component an SDK puts on its own scene object ("GameAnalytics", "Adjust"), so the object is there for
// anyone who looks for it, as with the real SDKs.
class SdkComponent final : public engine::Component {
public:
    explicit SdkComponent(std::string sdkName) : _sdkName(std::move(sdkName)) {}
    const std::string& SdkName() const { return _sdkName; }

private:
    std::string _sdkName;
};

}  // namespace tidepool::sdk
