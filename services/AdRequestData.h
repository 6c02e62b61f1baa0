#pragma once

#include <optional>

#include "engine/core/Routine.h"
#include "services/AdRequestFillData.h"
#include "services/AdRequestStatus.h"

namespace tidepool::services {

// The load state of one ad unit, owned by the ad adapter.
struct AdRequestData {
    void Reset() { *this = AdRequestData(); }

    AdRequestStatus requestStatus = AdRequestStatus::NONE;
    engine::RoutineHandle requestRoutine;  // the running load routine, if any
    float reqStartTime = -1.f;             // real seconds at the last load call
    int nextIntervalIndex = 0;             // the wait-list entry the load routine waits by next
    std::optional<AdRequestFillData> fillData;
};

}  // namespace tidepool::services
