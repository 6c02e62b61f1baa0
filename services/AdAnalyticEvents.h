#pragma once

#include <string>
#include <string_view>

namespace tidepool::services {

// Stems of the ad analytics event names. AD_INT_TIMEOUT, AD_REW_TIMEOUT, AD_BANNER_SHOW, AD_INT_START_FAIL
// and AD_REW_START_FAIL are part of the maker's event vocabulary but are never sent.
enum class AdAnalyticEvents {
    AD_INT_REQ = 0,
    AD_INT_SHOW = 1,
    AD_INT_TIMEOUT = 2,
    AD_REW_REQ = 3,
    AD_REW_SHOW = 4,
    AD_REW_TIMEOUT = 5,
    AD_BANNER_REQ = 6,
    AD_BANNER_SHOW = 7,
    AD_INT_START = 8,
    AD_REW_START = 9,
    AD_INT_START_FAIL = 10,
    AD_REW_START_FAIL = 11,
    AD_INT_OPP = 12,
    AD_REW_OPP = 13,
};

std::string_view ToString(AdAnalyticEvents stem);

// "{stem}_{outcome}_Mopub" ("AD_INT_REQ_NO_FILL_Mopub"), or "{stem}_Mopub" without an outcome.
std::string AdEventName(AdAnalyticEvents stem, std::string_view outcome = {});

}  // namespace tidepool::services
