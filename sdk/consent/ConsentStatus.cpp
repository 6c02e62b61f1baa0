/*
 * Converts consent states to names and back through one table, so a saved name parses to the state
 * it came from.
 */
#include "sdk/consent/ConsentStatus.h"

#include <array>

namespace tidepool::sdk {
namespace {
// Indexed by the enum's number, so the order must match ConsentStatus: 4 gives "Consented".
constexpr std::array<std::string_view, 5> kNames{"Unknown", "Denied", "DoNotTrack", "PotentialWhitelist",
                                                 "Consented"};
}

std::string_view ToString(ConsentStatus status) {
    const auto index = static_cast<size_t>(status);
    return index < kNames.size() ? kNames[index] : "Unknown";
}

// Needs an exact, case-sensitive match; otherwise status is left untouched.
bool TryParseConsentStatus(std::string_view text, ConsentStatus& status) {
    for (size_t i = 0; i < kNames.size(); ++i) {
        if (kNames[i] == text) {
            status = static_cast<ConsentStatus>(i);
            return true;
        }
    }
    return false;
}

}  // namespace tidepool::sdk
