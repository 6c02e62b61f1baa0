/*
 * Turns the layouts file into checked scene and layout structs. Load parses the file and passes
 * its root to FromJson, which reads the shared scene first and then the layouts, because each
 * layout is checked against the scene's finish line. Rule violations are reported through Fail on
 * the field concerned, and the code after such a check relies on Fail not returning.
 */
#include "game/minigames/crossy_sharks/CrossySharkContent.h"

#include "engine/assets/Assets.h"
#include "engine/assets/JsonField.h"
#include "game/minigames/crossy_sharks/CrossySharkConstants.h"

namespace tidepool::minigames::crossy_sharks {
namespace {

using Rules = CrossySharkConstants;

// Passes each member's current value as the fallback, so a key that is left out keeps the default
// from the struct.
CrossySharkScene ReadScene(const engine::JsonField& field) {
    CrossySharkScene scene;
    scene.cameraPosition = field.GetVector3("cameraPosition", scene.cameraPosition);
    scene.cameraEulerAngles = field.GetVector3("cameraEulerAngles", scene.cameraEulerAngles);
    scene.cameraFieldOfView = field.GetFloat("cameraFieldOfView", scene.cameraFieldOfView);
    scene.skyColor = field.GetColor("skyColor", scene.skyColor);
    scene.finishLineZ = field.GetFloat("finishLineZ", scene.finishLineZ);
    scene.dockPosition = field.GetVector3("dockPosition", scene.dockPosition);
    scene.counterPosition = field.GetVector3("counterPosition", scene.counterPosition);
    scene.waterColor = field.GetColor("waterColor", scene.waterColor);
    scene.laneColor = field.GetColor("laneColor", scene.laneColor);
    scene.shoreColor = field.GetColor("shoreColor", scene.shoreColor);
    scene.dockColor = field.GetColor("dockColor", scene.dockColor);
    scene.sharkColor = field.GetColor("sharkColor", scene.sharkColor);
    scene.skinColor = field.GetColor("skinColor", scene.skinColor);
    scene.hairColor = field.GetColor("hairColor", scene.hairColor);
    scene.foamColor = field.GetColor("foamColor", scene.foamColor);
    scene.rippleColor = field.GetColor("rippleColor", scene.rippleColor);
    scene.waterHalfWidth = field.GetFloat("waterHalfWidth", scene.waterHalfWidth);
    if (auto lighting = field.Optional("lighting")) scene.lighting = core::LightAndShadowSettings::FromJson(*lighting);

    // The dock slots, like the swimmer colours below, start out empty and have no default, so the
    // file must supply them: at least three slots and one colour.
    const engine::JsonField slots = field["dockSlots"];
    for (const engine::JsonField& slot : slots.Items()) scene.dockSlots.push_back(slot.AsVector3());
    if (scene.dockSlots.size() < static_cast<size_t>(Rules::kSwimmersToSave))
        slots.Fail("the dock needs a slot for each of the 3 swimmers to save");

    const engine::JsonField colors = field["swimmerColors"];
    for (const engine::JsonField& color : colors.Items()) scene.swimmerColors.push_back(color.AsColor());
    if (scene.swimmerColors.empty()) colors.Fail("at least one swimmer colour is needed");
    return scene;
}

CrossySharkSharkPlacement ReadShark(const engine::JsonField& field, float startZ, float finishZ) {
    CrossySharkSharkPlacement shark;
    shark.laneZ = field["laneZ"].AsFloat();
    shark.startX = field["startX"].AsFloat();
    shark.goingLeft = field["goingLeft"].AsBool();
    shark.animTime = field.GetFloat("animTime", Rules::kDefaultSharkAnimTime);
    // Both bounds are exclusive: with the start at 0 and the finish at 5.5, a lane at 1.14 passes
    // while 0 and 5.5 fail. Negating the wanted condition also rejects NaN, for which ordering
    // comparisons are false.
    if (!(shark.laneZ > startZ && shark.laneZ < finishZ))
        field["laneZ"].Fail("the lane must lie between the start and the finish line");
    // Here the bounds are inclusive, so a shark may start right at -3 or 3.
    if (!(shark.startX >= Rules::kLaneLeftEnd && shark.startX <= Rules::kLaneRightEnd))
        field["startX"].Fail("a shark starts between the lane ends, x = -3 to 3");
    // Only a value given in the file can fail here, as the default of 4 passes.
    if (!(shark.animTime > 0)) field["animTime"].Fail("a crossing must take more than 0 seconds");
    return shark;
}

CrossySharkLayout ReadLayout(const engine::JsonField& field, const CrossySharkScene& scene) {
    CrossySharkLayout layout;
    layout.name = field.GetString("name", "");
    const engine::JsonField swimmers = field["swimmers"];
    for (const engine::JsonField& swimmer : swimmers.Items()) layout.swimmers.push_back(swimmer.AsVector3());
    if (layout.swimmers.size() < static_cast<size_t>(Rules::kSwimmersToSave))
        swimmers.Fail("a layout needs at least the 3 swimmers to save");
    // Needs the size check above, since front() on an empty list is undefined. The first swimmer's
    // z serves as the start line for the whole layout and as the lower bound for its shark lanes.
    const float startZ = layout.swimmers.front().z;
    if (!(startZ < scene.finishLineZ)) swimmers.At(0).Fail("the start must lie before the finish line");
    // A layout may leave out its sharks; the list then stays empty.
    if (auto sharks = field.Optional("sharks"))
        for (const engine::JsonField& shark : sharks->Items())
            layout.sharks.push_back(ReadShark(shark, startZ, scene.finishLineZ));
    return layout;
}

}  // namespace

CrossySharkContent CrossySharkContent::FromJson(const engine::JsonField& root) {
    CrossySharkContent content;
    content.scene = ReadScene(root["scene"]);
    const engine::JsonField layouts = root["layouts"];
    for (const engine::JsonField& layout : layouts.Items())
        content.layouts.push_back(ReadLayout(layout, content.scene));
    if (content.layouts.empty()) layouts.Fail("at least one layout is needed");
    return content;
}

CrossySharkContent CrossySharkContent::Load(const std::filesystem::path& file) {
    return FromJson(engine::LoadJsonFile(file));
}

std::filesystem::path CrossySharkContent::DefaultPath() {
    return engine::Assets::Path("minigames/crossy_sharks/layouts.json");
}

}  // namespace tidepool::minigames::crossy_sharks
