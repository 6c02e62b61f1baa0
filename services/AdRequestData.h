#pragma once

#include <optional>

#include "engine/core/Routine.h"
#include "services/AdRequestFillData.h"
#include "services/AdRequestStatus.h"

namespace tidepool::services {

// The load state of one ad unit, owned by the ad adapter.
struct AdRequestData {
    AdRequestData() = default;
    AdRequestData(AdRequestStatus status, engine::RoutineHandle routine)
        : requestStatus(status), requestRoutine(std::move(routine)) {}

    void Reset() { *this = AdRequestData(); }

    AdRequestStatus requestStatus = AdRequestStatus::NONE;
    engine::RoutineHandle requestRoutine;  // the running load routine, if any
    float reqStartTime = -1.f;             // real seconds at the last load call
    std::optional<AdRequestFillData> fillData;
};

}  // namespace tidepool::services
