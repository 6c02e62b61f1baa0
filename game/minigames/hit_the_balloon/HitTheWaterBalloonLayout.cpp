/*
 * Turns the layout JSON into a HitTheWaterBalloonLayout and later picks the variant for a level.
 * Load finds the file and hands its root to FromJson, which fills the scene, lighting and canvas
 * values and then builds each variant balloon by balloon. The checks made while reading are what
 * VariantAt and the manager lean on: there is at least one variant, and each has at least one
 * balloon.
 */
#include "game/minigames/hit_the_balloon/HitTheWaterBalloonLayout.h"

#include <utility>

#include "engine/assets/Assets.h"
#include "engine/assets/JsonField.h"
#include "engine/log/Log.h"

namespace tidepool::minigames::hit_the_balloon {
namespace {

HitTheWaterBalloonLayout::Balloon ParseBalloon(const engine::JsonField& field, float defaultSide) {
    HitTheWaterBalloonLayout::Balloon balloon;
    const engine::JsonField waitTime = field["waitTime"];
    balloon.waitTime = waitTime.AsFloat();
    // Written as a negated comparison so that NaN is refused along with negative numbers; 0 passes
    // and means no extra waiting time.
    if (!(balloon.waitTime >= 0.f)) waitTime.Fail("must be 0 or more seconds");
    balloon.side = field.GetFloat("side", defaultSide);
    balloon.height = field["height"].AsFloat();
    balloon.color = field["color"].AsColor();
    return balloon;
}

}  // namespace

HitTheWaterBalloonLayout HitTheWaterBalloonLayout::Load() {
    return FromJson(engine::LoadJsonFile(engine::Assets::Path(kFile)));
}

HitTheWaterBalloonLayout HitTheWaterBalloonLayout::FromJson(const engine::JsonField& root) {
    HitTheWaterBalloonLayout layout;
    const engine::JsonField scene = root["scene"];
    layout.characterStart = scene["characterStart"].AsVector3();
    const engine::JsonField character = scene["character"];
    // The braces fill CharacterLook in the order its members are declared. All five are colours,
    // so a swapped pair would still compile. The hair fallback is read from the default look
    // before the assignment replaces it.
    layout.character = {character["skin"].AsColor(), character["shirt"].AsColor(),
                        character["shorts"].AsColor(), character["stick"].AsColor(),
                        character.GetColor("hair", layout.character.hair)};
    const engine::JsonField camera = scene["camera"];
    layout.cameraOffset = camera["offset"].AsVector3();
    layout.cameraEulerAngles = camera["eulerAngles"].AsVector3();
    layout.cameraFieldOfView = camera["fieldOfView"].AsFloat();
    layout.cameraBackground = camera["background"].AsColor();
    layout.postColor = scene["postColor"].AsColor();
    layout.splashColor = scene["splashColor"].AsColor();
    for (const engine::JsonField& prop : scene["props"].Items())
        layout.props.push_back(scenery::SceneryProp::FromJson(prop));
    layout.lighting = core::LightAndShadowSettings::FromJson(root["lighting"]);

    const engine::JsonField canvas = root["canvas"];
    layout.canvasSortingOrder = canvas["sortingOrder"].AsInt();
    layout.canvasReferenceResolution = canvas["referenceResolution"].AsVector2();
    layout.canvasMatchWidthOrHeight = canvas["matchWidthOrHeight"].AsFloat();

    // Read ahead of the variants because a balloon without a side of its own takes this one.
    const float defaultSide = scene["balloonSide"].AsFloat();
    const engine::JsonField variants = root["variants"];
    for (const engine::JsonField& entry : variants.Items()) {
        Variant variant;
        variant.name = entry["name"].AsString();
        const engine::JsonField balloons = entry["balloons"];
        for (const engine::JsonField& balloon : balloons.Items())
            variant.balloons.push_back(ParseBalloon(balloon, defaultSide));
        // An empty row has to stop here, since the manager points the tutorial hand at the first
        // balloon without checking.
        if (variant.balloons.empty()) balloons.Fail("a variant needs at least one balloon");
        layout.variants.push_back(std::move(variant));
    }
    // VariantAt divides by the number of variants, so zero must not get through.
    if (layout.variants.empty()) variants.Fail("at least one variant is needed");
    return layout;
}

// Needs at least one variant, which FromJson ensures. The result refers into this layout and is
// valid only as long as its variants are.
const HitTheWaterBalloonLayout::Variant& HitTheWaterBalloonLayout::VariantAt(int index) const {
    const int count = static_cast<int>(variants.size());
    if (index >= 0 && index < count) return variants[static_cast<size_t>(index)];
    // In C++ the remainder takes the sign of the index, so count is added and the remainder taken
    // again. With three variants, index 4 gives 1, while index -1 gives -1, then 2, and so plays
    // the last one.
    const int wrapped = ((index % count) + count) % count;
    engine::Log::Warning("Hit the Balloon: no variant " + std::to_string(index) + ", playing " +
                         variants[static_cast<size_t>(wrapped)].name);
    return variants[static_cast<size_t>(wrapped)];
}

}  // namespace tidepool::minigames::hit_the_balloon
