/*
 * Keeps the logging dependency out of the header that holds the picker templates.
 */
#include "game/core/Extensions.h"

#include "engine/log/Log.h"

namespace tidepool::core::Extensions {

void LogNoItemToPick() {
    engine::Log::Error("PickRandom() --> There is no item in the list!");
}

}  // namespace tidepool::core::Extensions
