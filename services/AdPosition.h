/*
 * Numbers seven positions from 0 to 6, top row to bottom.
 */
#pragma once

namespace tidepool::services {

enum class AdPosition {
    TopLeft = 0,
    TopCenter = 1,
    TopRight = 2,
    Centered = 3,
    BottomLeft = 4,
    BottomCenter = 5,
    BottomRight = 6
};

}  // namespace tidepool::services
