/*
 * Turns the ad enums into the spellings used in analytics event names. Each ToString keeps its own
 * constexpr table and reads it through one shared lookup, so an enum's values must run from 0
 * without gaps and in table order. AdEventName then joins a stem, an optional outcome and the
 * fixed suffix.
 */
#include <array>

#include "services/AdAnalyticEvents.h"
#include "services/AdRequestStatus.h"
#include "services/AdResult.h"

namespace tidepool::services {
namespace {
template <size_t N, class E>
std::string_view Name(const std::array<std::string_view, N>& names, E value) {
    // A negative value wraps to a huge size_t here, so the single bound check below covers both
    // ends. Anything outside the table reads as NONE.
    const auto index = static_cast<size_t>(value);
    return index < N ? names[index] : std::string_view("NONE");
}
}  // namespace

std::string_view ToString(AdRequestStatus status) {
    static constexpr std::array<std::string_view, 5> names{"NONE", "REQUESTING", "NO_FILL", "FILLED",
                                                           "ERROR"};
    return Name(names, status);
}

std::string_view ToString(AdResult result) {
    static constexpr std::array<std::string_view, 4> names{"NONE", "CLOSE", "ERROR", "REWARD"};
    return Name(names, result);
}

std::string_view ToString(AdAnalyticEvents stem) {
    static constexpr std::array<std::string_view, 14> names{
        "AD_INT_REQ",        "AD_INT_SHOW",       "AD_INT_TIMEOUT", "AD_REW_REQ",   "AD_REW_SHOW",
        "AD_REW_TIMEOUT",    "AD_BANNER_REQ",     "AD_BANNER_SHOW", "AD_INT_START", "AD_REW_START",
        "AD_INT_START_FAIL", "AD_REW_START_FAIL", "AD_INT_OPP",     "AD_REW_OPP"};
    return Name(names, stem);
}

std::string AdEventName(AdAnalyticEvents stem, std::string_view outcome) {
    std::string name(ToString(stem));
    if (!outcome.empty()) name.append("_").append(outcome);
    return name + "_Mopub";
}

}  // namespace tidepool::services
