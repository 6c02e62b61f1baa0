#pragma once

#include <string>

namespace tidepool::services {

// A reward a rewarded ad unit offers.
struct Reward {
    std::string Label;
    int Amount = 0;
};

}  // namespace tidepool::services
