#pragma once

#include <string_view>

namespace tidepool::sdk {

// The consent states of the ad-mediation SDK's consent functions.
enum class ConsentStatus { Unknown = 0, Denied = 1, DoNotTrack = 2, PotentialWhitelist = 3, Consented = 4 };

std::string_view ToString(ConsentStatus status);
bool TryParseConsentStatus(std::string_view text, ConsentStatus& status);

}  // namespace tidepool::sdk
