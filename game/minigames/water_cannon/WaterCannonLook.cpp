/*
 * Reads a cannon's look from JSON by starting from the struct's defaults and replacing what the
 * field supplies, so the header's initial values are the single source of defaults.
 */
#include "game/minigames/water_cannon/WaterCannonLook.h"

#include "engine/assets/JsonField.h"

namespace tidepool::minigames::water_cannon {

WaterCannonLook WaterCannonLook::FromJson(const engine::JsonField& field) {
    WaterCannonLook look;
    look.position = field.GetVector3("position", look.position);
    look.eulerAngles = field.GetVector3("eulerAngles", look.eulerAngles);
    // Read through Optional because there is no fallback argument here: if the member is absent,
    // the default angles stay.
    if (auto angles = field.Optional("startAngles")) look.startAngles = angles->AsVector2();
    look.pivotHeight = field.GetPositiveFloat("pivotHeight", look.pivotHeight);
    look.barrelLength = field.GetPositiveFloat("barrelLength", look.barrelLength);
    look.barrelDiameter = field.GetPositiveFloat("barrelDiameter", look.barrelDiameter);
    look.jetLength = field.GetPositiveFloat("jetLength", look.jetLength);
    look.jetWidth = field.GetPositiveFloat("jetWidth", look.jetWidth);
    // Each colour falls back on its own, so a "colors" object holding just "jet" leaves the other
    // three at their defaults.
    if (auto colors = field.Optional("colors")) {
        look.baseColor = colors->GetColor("base", look.baseColor);
        look.turretColor = colors->GetColor("turret", look.turretColor);
        look.barrelColor = colors->GetColor("barrel", look.barrelColor);
        look.jetColor = colors->GetColor("jet", look.jetColor);
    }
    return look;
}

}  // namespace tidepool::minigames::water_cannon
