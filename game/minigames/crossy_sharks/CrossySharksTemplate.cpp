/*
 * Builds the whole mini-game out of primitive shapes and components, with positions, colours and
 * layouts taken from a CrossySharkContent. BuildTemplate makes what the levels share: manager,
 * camera, water, dock, tap area and tutorial. Swimmers, sharks and the finish line are not part of
 * it; the template gives the manager one builder per layout, and BuildLayout makes a copy when the
 * manager activates a level. The builders hold the content by shared pointer, as they run after
 * the set-up has returned.
 */
#include "game/minigames/crossy_sharks/CrossySharksTemplate.h"

#include <cmath>

#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/TextMesh.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/core/EasyTutorialHandler.h"
#include "game/core/InputEventHandler.h"
#include "game/minigames/crossy_sharks/CrossySharkButton.h"
#include "game/minigames/crossy_sharks/CrossySharkCamera.h"
#include "game/minigames/crossy_sharks/CrossySharkConstants.h"
#include "game/minigames/crossy_sharks/CrossySharkDock.h"
#include "game/minigames/crossy_sharks/CrossySharkLevelData.h"
#include "game/minigames/crossy_sharks/CrossySharkMiniGameManager.h"
#include "game/minigames/crossy_sharks/CrossySharkShark.h"
#include "game/minigames/crossy_sharks/CrossySharkSwimmer.h"

namespace tidepool::minigames::crossy_sharks {
namespace {

using engine::Color;
using engine::GameObject;
using engine::PrimitiveMesh;
using engine::Transform;
using engine::Vector3;
using Rules = CrossySharkConstants;

// Below the game's own UI, so its buttons take the presses they cover and this canvas takes the rest.
constexpr int kCanvasSortingOrder = -10;
// The swimmer's hit box (x, y, z): the width of the swim ring, less deep than a step so that a swimmer
// between two lanes is out of reach of both.
constexpr Vector3 kSwimmerHitBox{0.45f, 0.7f, 0.4f};
// On z both boxes reach 0.2 from their centre, so a shark can touch a swimmer only when the
// swimmer is less than 0.4 from the middle of the lane.
constexpr Vector3 kSharkHitBox{1.3f, 0.5f, 0.4f};

// Adds one coloured mesh under parent, with all values local to it. It adds no collider, so shapes
// are for show, and touches depend on the boxes that the swimmer and shark builders add.
GameObject& Shape(engine::Scene& scene, engine::Transform& parent, std::string name, PrimitiveMesh mesh,
                  Vector3 localPosition, Vector3 localScale, Color color, Vector3 localEuler = Vector3{0}) {
    GameObject& go = scene.CreateGameObject(std::move(name), &parent);
    go.transform().SetLocalPosition(localPosition);
    go.transform().SetLocalEulerAngles(localEuler);
    go.transform().SetLocalScale(localScale);
    auto& renderer = go.AddComponent<engine::MeshRenderer>(mesh);
    renderer.SetColor(color);
    return go;
}

Color Darker(Color c, float factor) {
    return {c.r * factor, c.g * factor, c.b * factor, c.a};
}

// The layers are stacked so that overlapping faces lie at different heights: the water's top is at
// -0.1, the lane strips at -0.09, ripples and foam at -0.08, the shore at 0. Moving one layer can
// make it flicker against its neighbour or sink out of sight.
void BuildWaterAndShore(engine::Scene& scene, engine::Transform& root, const CrossySharkScene& s) {
    const float width = 2 * s.waterHalfWidth;
    const float waterStart = -0.4f;
    // With finishLineZ 8 the water runs from -0.4 to 11, so its cube is 11.4 long and centred at
    // 5.3.
    const float waterEnd = s.finishLineZ + 3.f;
    Shape(scene, root, "Water", PrimitiveMesh::Cube, {0, -0.3f, (waterStart + waterEnd) / 2},
          {width, 0.4f, waterEnd - waterStart}, s.waterColor);
    Shape(scene, root, "Shore", PrimitiveMesh::Cube, {0, -0.15f, waterStart - 2.f}, {width, 0.3f, 4.f},
          s.shoreColor);
    // Foam where the water meets the sand, and short light streaks scattered over the water, so that it
    // reads as a sea and not as a blue floor.
    Shape(scene, root, "Foam", PrimitiveMesh::Cube, {0, -0.09f, waterStart + 0.05f}, {width, 0.02f, 0.22f},
          s.foamColor);
    constexpr int kRipples = 28;
    for (int i = 0; i < kRipples; ++i) {
        // A fixed scatter (golden-ratio steps), the same in every run.
        const float u = std::fmod(0.618034f * static_cast<float>(i) + 0.13f, 1.f);
        // v spaces the ripples evenly along z while u jumps about in x. Ripple 0 has u 0.13 and v
        // 0.018, so it lies at -0.74 of the usable half width, near the shore, with length 0.62.
        const float v = (static_cast<float>(i) + 0.5f) / kRipples;
        const float length = 0.35f + 0.3f * std::fmod(u * 7.f, 1.f);
        // The side margin of 1 is more than half the longest ripple, 0.65 / 2, so none sticks out
        // past the water's edge.
        Shape(scene, root, "Ripple", PrimitiveMesh::Cube,
              {(u * 2.f - 1.f) * (s.waterHalfWidth - 1.f), -0.085f,
               waterStart + 0.3f + v * (waterEnd - waterStart - 0.6f)},
              {length, 0.01f, 0.05f}, s.rippleColor);
    }
}

void BuildDock(engine::Scene& scene, engine::Transform& root, const CrossySharkScene& s) {
    GameObject& dock = scene.CreateGameObject("Dock", &root);
    dock.transform().SetLocalPosition(s.dockPosition);
    // The deck begins at the dock's own z 0 and is 1.6 deep, which gives five planks of 0.32. The
    // gap strips sit 0.005 higher so that they show on top, and are 0.02 narrower so that their
    // ends stay inside the deck.
    Shape(scene, dock.transform(), "Deck", PrimitiveMesh::Cube, {0, 0.05f, 0.8f}, {4.f, 0.2f, 1.6f},
          s.dockColor);
    // The gaps between the planks, across the deck.
    for (int k = 1; k < 5; ++k)
        Shape(scene, dock.transform(), "PlankGap", PrimitiveMesh::Cube, {0, 0.055f, 0.32f * k},
              {3.98f, 0.2f, 0.035f}, Darker(s.dockColor, 0.6f));
    for (float x : {-1.8f, 1.8f})
        for (float z : {0.1f, 1.5f})
            Shape(scene, dock.transform(), "Post", PrimitiveMesh::Cylinder, {x, 0.f, z},
                  {0.18f, 0.35f, 0.18f}, Darker(s.dockColor, 0.7f));

    std::vector<engine::Transform*> slots;
    // The order of dockSlots is the order in which saved swimmers fill them. SetChild refuses an
    // index without a slot, so the content needs one for every swimmer to be saved.
    for (size_t i = 0; i < s.dockSlots.size(); ++i) {
        GameObject& slot = scene.CreateGameObject("Slot" + std::to_string(i), &dock.transform());
        slot.transform().SetLocalPosition(s.dockSlots[i]);
        slots.push_back(&slot.transform());
    }
    GameObject& counter = scene.CreateGameObject("Counter", &dock.transform());
    counter.transform().SetLocalPosition(s.counterPosition);
    // Faces the camera, which looks down at the dock.
    counter.transform().SetLocalEulerAngles(s.cameraEulerAngles);
    auto& text = counter.AddComponent<engine::TextMesh>();
    text.SetText("0" + std::string(Rules::kCounterSuffix));
    text.SetAnchor(engine::TextMesh::Anchor::MiddleCenter);
    text.SetAlignment(engine::TextMesh::Alignment::Center);
    text.SetCharacterSize(0.2f);
    text.SetColor(Color::White());

    dock.AddComponent<CrossySharkDock>().Setup(std::move(slots), &text);
}

engine::Canvas& BuildInputCatcher(engine::Scene& scene, engine::Transform& root,
                                  CrossySharkMiniGameManager& manager) {
    GameObject& canvasObject = scene.CreateGameObject("Canvas", &root);
    canvasObject.SetLayer(engine::Layers::kUI);
    auto& canvas = canvasObject.AddComponent<engine::Canvas>();
    canvas.SetSortingOrder(kCanvasSortingOrder);

    GameObject& catcher = scene.CreateGameObject("TapArea", &canvasObject.transform());
    catcher.SetLayer(engine::Layers::kUI);
    auto& rect = engine::RectTransform::Of(catcher);
    // Anchors at opposite corners with no extra size stretch the area over the whole canvas,
    // whatever the screen's shape.
    rect.SetAnchors({0, 0}, {1, 1});
    rect.SetSizeDelta({0, 0});
    // Invisible, but a raycast target over the whole screen.
    catcher.AddComponent<engine::Image>().SetColor(Color::Clear());
    catcher.AddComponent<core::InputEventHandler>();
    catcher.AddComponent<CrossySharkButton>().SetManager(manager);
    return canvas;
}

GameObject& BuildLayout(engine::Scene& scene, engine::Transform* parent, const CrossySharkContent& content,
                        size_t layoutIndex);

// Needs at least one layout, and a swimmer in the first, because the tutorial's tap point is taken
// from there. The reference to the content is meant for this call only; whatever runs later must
// hold contentRef.
GameObject& BuildTemplate(engine::Scene& scene, engine::Transform* parent,
                          const std::shared_ptr<const CrossySharkContent>& contentRef) {
    const CrossySharkContent& content = *contentRef;
    const CrossySharkScene& s = content.scene;
    GameObject& root = scene.CreateGameObject(std::string(CrossySharksTemplate::kPrefabName), parent);
    auto& manager = root.AddComponent<CrossySharkMiniGameManager>();
    manager.SetGameType(core::MiniGameTypes::CrossySharks);
    manager.SetLightAndShadowSettings(s.lighting);
    auto& tutorial = root.AddComponent<core::EasyTutorialHandler>();

    GameObject& cameraObject = scene.CreateGameObject("Main Camera", &root.transform());
    cameraObject.transform().SetLocalPosition(s.cameraPosition);
    cameraObject.transform().SetLocalEulerAngles(s.cameraEulerAngles);
    auto& camera = cameraObject.AddComponent<engine::Camera>();
    camera.SetFieldOfView(s.cameraFieldOfView);
    camera.SetClearFlags(engine::CameraClearFlags::SolidColor);
    camera.SetBackgroundColor(s.skyColor);
    cameraObject.AddComponent<CrossySharkCamera>();

    BuildWaterAndShore(scene, root.transform(), s);
    BuildDock(scene, root.transform(), s);
    engine::Canvas& canvas = BuildInputCatcher(scene, root.transform(), manager);

    // The hand taps just above the start, where the first swimmer waits.
    GameObject& tapPoint = scene.CreateGameObject("TutorialTapPoint", &root.transform());
    // No layout has been built yet, so the position comes from the content, and from the first
    // layout whichever is chosen later.
    tapPoint.transform().SetLocalPosition(content.layouts.front().swimmers.front() + Vector3(0, 0.3f, 0.3f));
    core::EasyTutorialHandler::HandMovementDataWithTransforms tap;
    tap.RenderingCamera = engine::Ref<engine::Camera>(camera);
    tap.HandActionType = core::HandActionTypes::Click;
    tap.FromObject = engine::Ref<GameObject>(tapPoint);
    tap.ToObject = engine::Ref<GameObject>(tapPoint);
    tap.LoopType = core::LoopTypes::Normal;
    tap.Time = 1.f;
    tutorial.SetTutorialPhases({tap});

    CrossySharkMiniGameManager::Parts parts;
    parts.mainCamera = &camera;
    parts.mainCanvas = &canvas;
    // Found by name, so BuildDock has to have run and its object must keep the name Dock.
    parts.dock = root.transform().Find("Dock")->gameObject().GetComponent<CrossySharkDock>();
    // Each builder copies the shared pointer and its own i; captured by reference, they could be
    // gone by the time the manager calls it.
    for (size_t i = 0; i < content.layouts.size(); ++i)
        parts.levelPrefabs.push_back(
            [contentRef, i](engine::Scene& layoutScene, engine::Transform* layoutParent) -> GameObject& {
                return BuildLayout(layoutScene, layoutParent, *contentRef, i);
            });
    manager.SetParts(parts);
    return root;
}

CrossySharkSwimmer& BuildSwimmer(engine::Scene& scene, engine::Transform& layout, size_t index,
                                 Vector3 position, Color color, const CrossySharkScene& s) {
    GameObject& go = scene.CreateGameObject("Swimmer " + std::to_string(index), &layout);
    go.transform().SetLocalPosition(position);
    auto& body = go.AddComponent<engine::Rigidbody>();
    // Kinematic and without gravity, since tweens set the position; physics is there to report
    // touches.
    body.SetIsKinematic(true);
    body.SetUseGravity(false);
    go.AddComponent<engine::BoxCollider>(kSwimmerHitBox, Vector3(0, 0.15f, 0));

    // A swimmer sitting in a swim ring: the ring with white bands and the water in its hole, the torso in
    // the hole, the arms resting on the ring, the head with its hair (the camera sees it from behind).
    GameObject& bodyObject = scene.CreateGameObject("Body", &go.transform());
    Transform& figure = bodyObject.transform();
    Shape(scene, figure, "Ring", PrimitiveMesh::Cylinder, {0, 0.02f, 0}, {0.52f, 0.06f, 0.52f}, color);
    // Each bar runs right across the ring, so two of them make four bands. At 0.53 they stick out
    // just past the ring's 0.52, and the hole placed next covers their middle.
    for (float angle : {45.f, 135.f})
        Shape(scene, figure, "RingBand", PrimitiveMesh::Cube, {0, 0.02f, 0}, {0.53f, 0.125f, 0.1f},
              Color::White(), {0, angle, 0});
    Shape(scene, figure, "Hole", PrimitiveMesh::Cylinder, {0, 0.03f, 0}, {0.28f, 0.065f, 0.28f},
          Darker(s.waterColor, 0.85f));
    Shape(scene, figure, "Torso", PrimitiveMesh::Capsule, {0, 0.1f, 0}, {0.22f, 0.14f, 0.2f}, s.skinColor);
    for (float side : {-1.f, 1.f})
        Shape(scene, figure, "Arm", PrimitiveMesh::Capsule, {side * 0.19f, 0.1f, 0.04f}, {0.07f, 0.1f, 0.07f},
              s.skinColor, {0, side * 20.f, 90});
    Shape(scene, figure, "Head", PrimitiveMesh::Sphere, {0, 0.32f, 0}, Vector3{0.2f}, s.skinColor);
    Shape(scene, figure, "Hair", PrimitiveMesh::Sphere, {0, 0.35f, -0.025f}, {0.21f, 0.17f, 0.19f},
          s.hairColor);
    // Done after the last shape, so that all parts get the layer; the shark's OnTriggerEnter
    // ignores contacts on another layer.
    go.SetLayerRecursively(Rules::kSwimmerLayer);

    auto& animator = go.AddComponent<engine::Animator>();
    animator.LoadController("crossy_swimmer");
    auto& swimmer = go.AddComponent<CrossySharkSwimmer>();
    swimmer.SetAnimator(&animator);
    return swimmer;
}

void BuildShark(engine::Scene& scene, engine::Transform& layout, size_t index,
                const CrossySharkSharkPlacement& p, Color color) {
    GameObject& go = scene.CreateGameObject("Shark " + std::to_string(index), &layout);
    // startX is only where the first leg begins; from then on the shark patrols the full lane.
    go.transform().SetLocalPosition({p.startX, 0, p.laneZ});
    auto& body = go.AddComponent<engine::Rigidbody>();
    body.SetIsKinematic(true);
    body.SetUseGravity(false);
    // Of the two boxes this one is the trigger, and the shark's OnTriggerEnter decides what a
    // contact means.
    go.AddComponent<engine::BoxCollider>(kSharkHitBox, Vector3(0, 0.1f, 0)).SetIsTrigger(true);

    // The nose points along -x, the way a shark going left faces before any turn: a dark back over a
    // white belly, the dorsal fin standing up out of the water, the forked tail, side fins and eyes.
    GameObject& bodyObject = scene.CreateGameObject("Body", &go.transform());
    Transform& figure = bodyObject.transform();
    const Color fins = Darker(color, 0.7f);
    // The capsule stands upright by itself; the roll of 90 lays it along x, the direction of the
    // lane.
    Shape(scene, figure, "Hull", PrimitiveMesh::Capsule, {0, 0, 0}, {0.4f, 0.6f, 0.4f}, color, {0, 0, 90});
    Shape(scene, figure, "Belly", PrimitiveMesh::Capsule, {-0.05f, -0.08f, 0}, {0.3f, 0.5f, 0.32f},
          {0.92f, 0.92f, 0.9f, 1}, {0, 0, 90});
    // A square turned on its corner, half inside the back: a triangle above it.
    Shape(scene, figure, "Fin", PrimitiveMesh::Cube, {0.05f, 0.2f, 0}, {0.3f, 0.3f, 0.05f}, fins, {0, 0, 45});
    // The lobes sit above and below the middle and lean opposite ways, 35 degrees each, so their
    // tips spread backwards into a fork.
    for (float lobe : {1.f, -1.f})
        Shape(scene, figure, "Tail", PrimitiveMesh::Cube, {0.68f, lobe * 0.1f, 0}, {0.1f, 0.3f, 0.05f}, fins,
              {0, 0, lobe * -35.f});
    for (float side : {-1.f, 1.f}) {
        Shape(scene, figure, "SideFin", PrimitiveMesh::Cube, {-0.12f, -0.06f, side * 0.22f},
              {0.22f, 0.03f, 0.16f}, fins, {0, side * 30.f, 0});
        Shape(scene, figure, "Eye", PrimitiveMesh::Sphere, {-0.42f, 0.06f, side * 0.14f}, Vector3{0.06f},
              {0.05f, 0.05f, 0.06f, 1});
    }

    auto& animator = go.AddComponent<engine::Animator>();
    animator.LoadController("crossy_shark");
    go.AddComponent<CrossySharkShark>().Setup(&animator, p.goingLeft, p.animTime);
}

// Makes a fresh copy of one layout under parent and fills the CrossySharkLevelData on its root,
// which is how the manager finds the swimmers and the finish line.
GameObject& BuildLayout(engine::Scene& scene, engine::Transform* parent, const CrossySharkContent& content,
                        size_t layoutIndex) {
    const CrossySharkScene& s = content.scene;
    const CrossySharkLayout& layout = content.layouts[layoutIndex];
    GameObject& root = scene.CreateGameObject("Layout " + layout.name, parent);
    auto& data = root.AddComponent<CrossySharkLevelData>();

    // A darker strip under every lane shows where the sharks swim.
    for (const CrossySharkSharkPlacement& shark : layout.sharks)
        Shape(scene, root.transform(), "Lane", PrimitiveMesh::Cube, {0, -0.095f, shark.laneZ},
              {2 * s.waterHalfWidth, 0.01f, 0.5f}, s.laneColor);
    // Pushed in the order of the content, which becomes the order of play. Colours repeat when
    // there are more swimmers than colours: with 3 colours, swimmer 4 gets colour 1. The colour
    // list must not be empty, as its size is the divisor.
    for (size_t i = 0; i < layout.swimmers.size(); ++i)
        data.RoadMoneys.emplace_back(&BuildSwimmer(scene, root.transform(), i, layout.swimmers[i],
                                                   s.swimmerColors[i % s.swimmerColors.size()], s));
    for (size_t i = 0; i < layout.sharks.size(); ++i)
        BuildShark(scene, root.transform(), i, layout.sharks[i], s.sharkColor);

    GameObject& finish = scene.CreateGameObject("FinishLine", &root.transform());
    // Only z counts here: swimmers compare nothing else with the finish line.
    finish.transform().SetLocalPosition({0, 0, s.finishLineZ});
    data.FinishLine = engine::Ref<engine::Transform>(finish.transform());
    return root;
}

}  // namespace

engine::PrefabBuilder CrossySharksTemplate::Builder(std::shared_ptr<const CrossySharkContent> content) {
    // The captured copy keeps the content alive as long as the builder, which can be called again
    // for another separate template.
    return [content](engine::Scene& scene, engine::Transform* parent) -> GameObject& {
        return BuildTemplate(scene, parent, content);
    };
}

core::MiniGameTemplateRegistration CrossySharksTemplate::Registration(
    std::shared_ptr<const CrossySharkContent> content) {
    return {core::MiniGameTypes::CrossySharks, std::string(kPrefabName), Builder(std::move(content))};
}

// Loads the content once, here; the templates built from this registration then share it.
core::MiniGameTemplateRegistration CrossySharksTemplate::Registration() {
    return Registration(std::make_shared<const CrossySharkContent>(
        CrossySharkContent::Load(CrossySharkContent::DefaultPath())));
}

}  // namespace tidepool::minigames::crossy_sharks
