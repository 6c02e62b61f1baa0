#pragma once

namespace tidepool::services {

struct Consent {
    // The consent states, value for value those of the ad SDK.
    enum class Status { Unknown = 0, Denied = 1, DoNotTrack = 2, PotentialWhitelist = 3, Consented = 4 };
};

}  // namespace tidepool::services
