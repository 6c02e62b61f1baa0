#pragma once

#include <string>

namespace tidepool::sdk {

// The GameAnalytics SDK: design events, with or without a value, and the event submission switch.
class GameAnalyticsSdk {
public:
    virtual ~GameAnalyticsSdk() = default;

    virtual void Initialize() = 0;
    virtual void NewDesignEvent(const std::string& eventName) = 0;
    virtual void NewDesignEvent(const std::string& eventName, float eventValue) = 0;
    virtual void SetEnabledEventSubmission(bool enabled) = 0;
};

}  // namespace tidepool::sdk
