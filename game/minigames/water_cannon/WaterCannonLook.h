#pragma once

#include "engine/math/Types.h"

namespace tidepool::engine {
class JsonField;
}

namespace tidepool::minigames::water_cannon {

// Where a water cannon stands and how it looks, as a level designer authors it.
struct WaterCannonLook {
    engine::Vector3 position{0};
    engine::Vector3 eulerAngles{0};
    // The aim it starts with: horizontal and vertical angle in degrees.
    engine::Vector2 startAngles{0, 10};
    // Height of the vertical pivot (and so of the jet's axis) above the cannon's foot.
    float pivotHeight = 1.5f;
    float barrelLength = 1.2f;
    float barrelDiameter = 0.35f;
    // The jet starts at the muzzle and reaches this far along the aim.
    float jetLength = 16.f;
    float jetWidth = 0.35f;
    engine::Color baseColor{0.3f, 0.32f, 0.38f, 1};
    engine::Color turretColor{0.85f, 0.25f, 0.2f, 1};
    engine::Color barrelColor{0.75f, 0.76f, 0.8f, 1};
    engine::Color jetColor{0.45f, 0.78f, 1.f, 0.7f};

    // {"position", "eulerAngles", "startAngles", "pivotHeight", "barrelLength", "barrelDiameter",
    // "jetLength", "jetWidth", "colors": {"base", "turret", "barrel", "jet"}}, every member optional; sizes
    // must be more than 0 (the error names the field).
    static WaterCannonLook FromJson(const engine::JsonField& field);
};

}  // namespace tidepool::minigames::water_cannon
