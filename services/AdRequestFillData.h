#pragma once

#include <string>

namespace tidepool::services {

// What is known about a loaded ad: seconds from the load call to the loaded notification, the seconds the
// network adapter reported, and the line item (ad group id) of the impression. -1 and "na" mean unknown.
struct AdRequestFillData {
    float responseTime = -1.f;
    float networkResponseTime = -1.f;
    std::string lineItemKey = "na";
};

}  // namespace tidepool::services
