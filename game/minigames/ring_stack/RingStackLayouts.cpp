/*
 * Reads the look and the levels of the game from JSON and refuses data that its rules cannot play.
 * Load takes the look first, because the height check of each level needs its sizes, then reads
 * one file per variant. Each check reports through Fail on the field concerned, and the code after
 * it relies on Fail not returning.
 */
#include "game/minigames/ring_stack/RingStackLayouts.h"

#include "engine/assets/Assets.h"
#include "engine/assets/JsonField.h"

namespace tidepool::minigames::ring_stack {
namespace {

// Most fields pass the struct's own default as the fallback, so the defaults in RingStackLook are
// what a shorter file gets.
RingStackLook LoadLook(const engine::JsonField& field) {
    RingStackLook look;
    const engine::JsonField camera = field["camera"];
    look.cameraPosition = camera["position"].AsVector3();
    look.cameraRotation = camera["rotation"].AsVector3();
    look.fieldOfView = camera.GetPositiveFloat("fieldOfView", look.fieldOfView);
    look.background = camera.GetColor("background", look.background);

    look.groundColor = field.GetColor("groundColor", look.groundColor);
    look.seaColor = field.GetColor("seaColor", look.seaColor);
    look.foamColor = field.GetColor("foamColor", look.foamColor);
    look.poleColor = field.GetColor("poleColor", look.poleColor);
    look.baseColor = field.GetColor("baseColor", look.baseColor);
    const engine::JsonField colors = field["ringColors"];
    // Starts at 1 to skip None, whose entry keeps its initial value. The keys are the names given
    // by ToString, such as Pink.
    for (int i = 1; i < kRingColorCount; ++i)
        look.ringColors[static_cast<size_t>(i)] = colors[ToString(static_cast<RingColors>(i))].AsColor();
    look.ghostAlpha = field.GetFloat("ghostAlpha", look.ghostAlpha);

    look.ringDiameter = field.GetPositiveFloat("ringDiameter", look.ringDiameter);
    look.ringHeight = field.GetPositiveFloat("ringHeight", look.ringHeight);
    look.slotSpacing = field.GetPositiveFloat("slotSpacing", look.slotSpacing);
    // Equal values pass, since the rings then just touch. The defaults, 0.3 against 0.25, leave a
    // gap of 0.05.
    if (look.slotSpacing < look.ringHeight)
        field["slotSpacing"].Fail("must be at least ringHeight: rings would overlap");
    look.poleDiameter = field.GetPositiveFloat("poleDiameter", look.poleDiameter);
    look.baseDiameter = field.GetPositiveFloat("baseDiameter", look.baseDiameter);
    look.baseHeight = field.GetPositiveFloat("baseHeight", look.baseHeight);
    look.poleTopMargin = field.GetPositiveFloat("poleTopMargin", look.poleTopMargin);
    look.inputHalfWidth = field.GetPositiveFloat("inputHalfWidth", look.inputHalfWidth);
    look.tutorialHandSeconds = field.GetPositiveFloat("tutorialHandSeconds", look.tutorialHandSeconds);
    return look;
}

RingStackPoleLayout LoadPole(const engine::JsonField& field) {
    RingStackPoleLayout pole;
    pole.position = field["position"].AsVector3();
    const engine::JsonField capacity = field["maxCapacity"];
    pole.maxCapacity = capacity.AsInt();
    // RingStackLook::PoleHeight measures up to slot maxCapacity - 1, so at least one slot must
    // exist.
    if (pole.maxCapacity < 1) capacity.Fail("must be 1 or more");
    const engine::JsonField rings = field["rings"];
    for (const engine::JsonField& ring : rings.Items()) {
        const auto color = ParseRingColor(ring.AsString());
        // ParseRingColor accepts the name None, which is no colour for a real ring, hence the
        // second test.
        if (!color || *color == RingColors::None)
            ring.Fail("not a ring colour (Pink, Green, Red, Orange or Yellow)");
        // The file lists rings bottom first, so the back of the vector is the top ring; the
        // tutorial check in LoadLevel depends on this.
        pole.rings.push_back(*color);
    }
    if (static_cast<int>(pole.rings.size()) > pole.maxCapacity) rings.Fail("more rings than maxCapacity");
    return pole;
}

RingStackLevelLayout LoadLevel(const engine::JsonField& root, const RingStackLook& look) {
    RingStackLevelLayout level;
    level.name = root.GetString("name", "");
    const engine::JsonField poles = root["poles"];
    for (const engine::JsonField& pole : poles.Items()) level.poles.push_back(LoadPole(pole));
    const int poleCount = static_cast<int>(level.poles.size());
    if (poleCount < 2) poles.Fail("a level needs at least two poles");

    const engine::JsonField control = root["controlHeight"];
    level.controlHeight = control.AsFloat();
    // A carried ring travels at this height and must pass over the poles. With the default sizes a
    // pole for 4 rings has its top slot at 1.175 and ends at 1.5, so on ground height 0 a control
    // height of 1.6 passes and 1.4 fails.
    for (const RingStackPoleLayout& pole : level.poles)
        if (level.controlHeight <= pole.position.y + look.PoleHeight(pole.maxCapacity))
            control.Fail("must clear the top of every pole of the level");

    const engine::JsonField tutorial = root["tutorial"];
    level.tutorialFrom = tutorial["from"].AsInt();
    level.tutorialTo = tutorial["to"].AsInt();
    // Must come before the two lookups below, which index the poles without a check of their own.
    if (level.tutorialFrom < 0 || level.tutorialFrom >= poleCount || level.tutorialTo < 0 ||
        level.tutorialTo >= poleCount || level.tutorialFrom == level.tutorialTo)
        tutorial.Fail("must go from one pole of the level to another");
    // The hand must show a move the player can make at the start.
    const RingStackPoleLayout& from = level.poles[static_cast<size_t>(level.tutorialFrom)];
    const RingStackPoleLayout& to = level.poles[static_cast<size_t>(level.tutorialTo)];
    // The same rule the ring applies when it looks for a pole: an empty one, or one with room and
    // the same colour on top. The test on from.rings comes before its back() is read, as back()
    // needs a ring to be there.
    const bool toTakesIt = to.rings.empty() || (static_cast<int>(to.rings.size()) < to.maxCapacity &&
                                                !from.rings.empty() && to.rings.back() == from.rings.back());
    // An empty source is tested again, because an empty destination accepts before the source is
    // looked at.
    if (from.rings.empty() || !toTakesIt) tutorial.Fail("must show a move the rules allow at the start");
    return level;
}

}  // namespace

// Only the alpha is replaced, so an alpha given with the ring's own colour has no effect on its
// ghost.
engine::Color RingStackLook::GhostColor(RingColors color) const {
    engine::Color ghost = ringColors[static_cast<size_t>(color)];
    ghost.a = ghostAlpha;
    return ghost;
}

RingStackLayouts RingStackLayouts::Load(const std::filesystem::path& layoutsFile) {
    const engine::JsonField root = engine::LoadJsonFile(layoutsFile);
    RingStackLayouts layouts;
    layouts.look = LoadLook(root["look"]);
    // Without this field the lighting stays as its type constructs it.
    if (auto lighting = root.Optional("lighting"))
        layouts.lighting = core::LightAndShadowSettings::FromJson(*lighting);
    const engine::JsonField variants = root["variants"];
    // Level files are found relative to the folder of the layouts file, and their order here is
    // the order of the levels.
    for (const engine::JsonField& variant : variants.Items())
        layouts.levels.push_back(
            LoadLevel(engine::LoadJsonFile(layoutsFile.parent_path() / variant.AsString()), layouts.look));
    if (layouts.levels.empty()) variants.Fail("needs at least one level");
    return layouts;
}

std::filesystem::path RingStackLayouts::DefaultPath() {
    return engine::Assets::Path("minigames/ring_stack/layouts.json");
}

}  // namespace tidepool::minigames::ring_stack
