/*
 * Turns the parsed layout file into a WaterBallLayout. FromJson goes through the scene, lighting
 * and canvas sections in turn and leaves the nested looks, bar and counter to small parsers, each
 * given just its own object. Checks of range sit beside the read they guard and report through the
 * field concerned, so a bad value stops the load before a layout is returned.
 */
#include "game/minigames/water_ball/WaterBallLayout.h"

#include "engine/assets/JsonField.h"

namespace tidepool::minigames::water_ball {
namespace {

WaterBallLayout::CharacterLook ParseLook(const engine::JsonField& field) {
    return {field["skin"].AsColor(), field["shirt"].AsColor(), field["shorts"].AsColor()};
}

WaterBallLayout::Bar ParseBar(const engine::JsonField& field) {
    WaterBallLayout::Bar bar;
    bar.cameraOffset = field["cameraOffset"].AsVector3();
    // Kept as a field, not just a number, so that Fail can point at the scale itself.
    const engine::JsonField scale = field["scale"];
    bar.scale = scale.AsFloat();
    // Written as a negated comparison so that NaN fails too, as it would slip past a test for 0 or
    // less.
    if (!(bar.scale > 0.f)) scale.Fail("must be more than 0");
    // Both ends are optional and keep the struct's defaults of -10 and 10. A file giving only
    // indicatorRightX 8 yields a bar from -10 to 8, which passes the check below.
    bar.indicatorLeftX = field.GetFloat("indicatorLeftX", bar.indicatorLeftX);
    bar.indicatorRightX = field.GetFloat("indicatorRightX", bar.indicatorRightX);
    // The zone is the ends scaled by a fraction, so it is centred on 0 only with the left end below it.
    if (!(bar.indicatorLeftX < 0.f && bar.indicatorRightX > 0.f))
        field.Fail("indicatorLeftX must be below 0 and indicatorRightX above it");
    bar.indicatorRed = field["indicatorRed"].AsColor();
    bar.indicatorGreen = field["indicatorGreen"].AsColor();
    bar.track = field["track"].AsColor();
    bar.zone = field["zone"].AsColor();
    return bar;
}

WaterBallLayout::Counter ParseCounter(const engine::JsonField& field) {
    WaterBallLayout::Counter counter;
    counter.cameraOffset = field["cameraOffset"].AsVector3();
    const engine::JsonField size = field["characterSize"];
    counter.characterSize = size.AsFloat();
    if (!(counter.characterSize > 0.f)) size.Fail("must be more than 0");
    counter.color = field["color"].AsColor();
    return counter;
}

}  // namespace

WaterBallLayout WaterBallLayout::FromJson(const engine::JsonField& root) {
    WaterBallLayout layout;
    const engine::JsonField scene = root["scene"];
    const engine::JsonField purple = scene["purple"];
    layout.purplePosition = purple["position"].AsVector3();
    // The look is read from the same object as the position, so skin, shirt and shorts sit beside
    // it in the file.
    layout.purple = ParseLook(purple);
    const engine::JsonField green = scene["green"];
    layout.greenLoopPosition = green["loopPosition"].AsVector3();
    layout.greenCenterPosition = green["centerPosition"].AsVector3();
    layout.green = ParseLook(green);
    layout.ballColor = scene["ballColor"].AsColor();
    layout.splashColor = scene["splashColor"].AsColor();

    const engine::JsonField camera = scene["camera"];
    layout.cameraPosition = camera["position"].AsVector3();
    layout.cameraEulerAngles = camera["eulerAngles"].AsVector3();
    layout.cameraFieldOfView = camera["fieldOfView"].AsFloat();
    layout.cameraBackground = camera["background"].AsColor();
    layout.bar = ParseBar(scene["bar"]);
    layout.counter = ParseCounter(scene["counter"]);
    // Props keep the order of the file; an empty list leaves the scene without any.
    for (const engine::JsonField& prop : scene["props"].Items())
        layout.props.push_back(scenery::SceneryProp::FromJson(prop));
    layout.lighting = core::LightAndShadowSettings::FromJson(root["lighting"]);

    const engine::JsonField canvas = root["canvas"];
    layout.canvasSortingOrder = canvas["sortingOrder"].AsInt();
    layout.canvasReferenceResolution = canvas["referenceResolution"].AsVector2();
    layout.canvasMatchWidthOrHeight = canvas["matchWidthOrHeight"].AsFloat();
    return layout;
}

}  // namespace tidepool::minigames::water_ball
