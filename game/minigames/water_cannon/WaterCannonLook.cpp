#include "game/minigames/water_cannon/WaterCannonLook.h"

#include "engine/assets/JsonField.h"

namespace tidepool::minigames::water_cannon {
namespace {

float Size(const engine::JsonField& parent, std::string_view key, float fallback) {
    const float value = parent.GetFloat(key, fallback);
    if (!(value > 0)) parent[key].Fail("must be more than 0");
    return value;
}

}  // namespace

WaterCannonLook WaterCannonLook::FromJson(const engine::JsonField& field) {
    WaterCannonLook look;
    look.position = field.GetVector3("position", look.position);
    look.eulerAngles = field.GetVector3("eulerAngles", look.eulerAngles);
    if (auto angles = field.Optional("startAngles")) look.startAngles = angles->AsVector2();
    look.pivotHeight = Size(field, "pivotHeight", look.pivotHeight);
    look.barrelLength = Size(field, "barrelLength", look.barrelLength);
    look.barrelDiameter = Size(field, "barrelDiameter", look.barrelDiameter);
    look.jetLength = Size(field, "jetLength", look.jetLength);
    look.jetWidth = Size(field, "jetWidth", look.jetWidth);
    if (auto colors = field.Optional("colors")) {
        look.baseColor = colors->GetColor("base", look.baseColor);
        look.turretColor = colors->GetColor("turret", look.turretColor);
        look.barrelColor = colors->GetColor("barrel", look.barrelColor);
        look.jetColor = colors->GetColor("jet", look.jetColor);
    }
    return look;
}

}  // namespace tidepool::minigames::water_cannon
