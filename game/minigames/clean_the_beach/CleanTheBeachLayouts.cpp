/*
 * Reads the beach's shared scene, the cannon and the castle layouts from JSON, and checks each
 * castle against the cannon while loading, so a layout that cannot be won by aiming fails at load
 * time rather than in play. Load runs from the shared parts to the variants, because LoadLayout
 * needs the cannon's position, pivot and jet length. Optional blocks that are absent leave the
 * struct defaults in place.
 */
#include "game/minigames/clean_the_beach/CleanTheBeachLayouts.h"

#include <cmath>

#include "engine/assets/Assets.h"
#include "engine/assets/JsonField.h"
#include "engine/math/Mathf.h"
#include "game/minigames/water_cannon/WaterCannonController.h"

namespace tidepool::minigames::clean_the_beach {
namespace {

// Aim that a castle must leave within the cannon's limits, so the jet covers it, not just grazes it.
constexpr float kAimMarginDegrees = 2.f;

// Each fallback is the value the struct already holds, so the defaults live in one place, the
// header.
CleanTheBeachScene LoadScene(const engine::JsonField& field) {
    CleanTheBeachScene s;
    const engine::JsonField camera = field["camera"];
    s.cameraPosition = camera["position"].AsVector3();
    s.cameraEulerAngles = camera["eulerAngles"].AsVector3();
    s.fieldOfView = camera.GetPositiveFloat("fieldOfView", s.fieldOfView);
    s.skyColor = camera.GetColor("background", s.skyColor);
    s.beachWidth = field.GetPositiveFloat("beachWidth", s.beachWidth);
    s.shoreZ = field.GetPositiveFloat("shoreZ", s.shoreZ);
    s.seaDepth = field.GetPositiveFloat("seaDepth", s.seaDepth);
    // Read without the check for a positive value, unlike the sizes above, so a bar may also sit
    // level with the castle's top or lower.
    s.barClearance = field.GetFloat("barClearance", s.barClearance);
    if (auto colors = field.Optional("colors")) {
        s.sandColor = colors->GetColor("sand", s.sandColor);
        s.seaColor = colors->GetColor("sea", s.seaColor);
        s.castleColor = colors->GetColor("castle", s.castleColor);
        s.towerColor = colors->GetColor("tower", s.towerColor);
        s.flagColor = colors->GetColor("flag", s.flagColor);
        s.barFrameColor = colors->GetColor("barFrame", s.barFrameColor);
        s.barFillColor = colors->GetColor("barFill", s.barFillColor);
    }
    return s;
}

// Repeats the cannon's aiming geometry for one castle: from the pivot to the castle's aim point,
// first as angles, then as a distance. It relies on the castle's position and size having been
// read already.
void CheckReachable(const engine::JsonField& field, const CleanTheBeachCastle& castle,
                    const water_cannon::WaterCannonLook& cannon) {
    const engine::Quaternion rotation = engine::Quat::Euler(cannon.eulerAngles);
    const engine::Vector3 pivot = cannon.position + rotation * engine::Vector3{0, cannon.pivotHeight, 0};
    // Turned into the cannon's own frame, because the limits are relative to the way the cannon
    // stands. The rotation keeps the length, so the same vector also serves for the distance
    // below.
    const engine::Vector3 offset = engine::Quat::Inverse(rotation) * (castle.AimPoint() - pivot);
    const engine::Vector2 angles = water_cannon::WaterCannonController::AnglesAlong(offset);
    // Default limits, the ones this mini-game's cannon uses.
    const water_cannon::AimSettings limits;
    // The sideways limit is symmetric, hence the absolute value, while up and down have separate
    // ends. The margin narrows both: a sideways limit of 30 degrees would accept a castle up to
    // 28.
    if (std::abs(angles.x) > limits.clampValueX - kAimMarginDegrees ||
        angles.y < limits.clampValueYMin + kAimMarginDegrees ||
        angles.y > limits.clampValueYMax - kAimMarginDegrees)
        field.Fail("the cannon cannot aim at this castle within its limits");
    const float distance = engine::Vec3::Magnitude(offset);
    // The aim point may not lie nearer than the end of the barrel, and the castle's far half must
    // still be within the jet. A castle of size 2 at distance 9 needs barrel and jet to add up to
    // at least 10.
    if (distance < cannon.barrelLength ||
        distance + castle.size * 0.5f > cannon.barrelLength + cannon.jetLength)
        field.Fail("out of the jet's reach");
}

CleanTheBeachLayout LoadLayout(const engine::JsonField& field, const water_cannon::WaterCannonLook& cannon) {
    CleanTheBeachLayout layout;
    layout.name = field.GetString("name", "");
    layout.tutorialFrom = field["tutorialFrom"].AsVector3();
    const engine::JsonField castles = field["castles"];
    for (const engine::JsonField& item : castles.Items()) {
        CleanTheBeachCastle castle;
        castle.position = item["position"].AsVector3();
        castle.size = item.GetPositiveFloat("size", castle.size);
        castle.killTime = item.GetPositiveFloat("killTime", castle.killTime);
        // Given the castle's own item, so a failure names that castle and not the whole layout.
        CheckReachable(item, castle, cannon);
        layout.castles.push_back(castle);
    }
    // Nothing could be crashed to win such a layout.
    if (layout.castles.empty()) castles.Fail("a layout needs at least one castle");
    if (auto props = field.Optional("props"))
        for (const engine::JsonField& item : props->Items()) {
            CleanTheBeachProp prop;
            prop.position = item["position"].AsVector3();
            prop.diameter = item.GetPositiveFloat("diameter", prop.diameter);
            prop.color = item.GetColor("color", prop.color);
            prop.sink = item.GetBool("sink", prop.sink);
            layout.props.push_back(prop);
        }
    return layout;
}

}  // namespace

CleanTheBeachLayouts CleanTheBeachLayouts::Load(const std::filesystem::path& file) {
    const engine::JsonField root = engine::LoadJsonFile(file);
    CleanTheBeachLayouts layouts;
    layouts.scene = LoadScene(root["scene"]);
    // Has to be loaded before the variants, whose castles are checked against it.
    layouts.cannon = water_cannon::WaterCannonLook::FromJson(root["cannon"]);
    if (auto lighting = root.Optional("lighting"))
        layouts.lighting = core::LightAndShadowSettings::FromJson(*lighting);
    const engine::JsonField variants = root["variants"];
    for (const engine::JsonField& variant : variants.Items())
        layouts.layouts.push_back(LoadLayout(variant, layouts.cannon));
    if (layouts.layouts.empty()) variants.Fail("needs at least one layout");
    return layouts;
}

std::filesystem::path CleanTheBeachLayouts::DefaultPath() {
    return engine::Assets::Path("minigames/clean_the_beach/layouts.json");
}

}  // namespace tidepool::minigames::clean_the_beach
