/*
 * Builds the whole Clean the Beach object tree in code from authored layout data. Registration
 * wraps the data in a builder; when that runs, BuildTemplate creates the root with its manager,
 * camera, beach and cannon, and gives the manager one closure per layout. BuildLayout runs later,
 * when the manager calls the chosen closure, and adds the castles, balls and tutorial start under
 * the parent it is given. The registration and the closures share ownership of the data, so it
 * lives as long as one of them does.
 */
#include "game/minigames/clean_the_beach/CleanTheBeachTemplate.h"

#include <string>

#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "game/core/EasyTutorialHandler.h"
#include "game/minigames/clean_the_beach/CastleCollider.h"
#include "game/minigames/clean_the_beach/CleanBeachBarUI.h"
#include "game/minigames/clean_the_beach/CleanBeachLevelData.h"
#include "game/minigames/clean_the_beach/CleanBeachPlayerController.h"
#include "game/minigames/clean_the_beach/CleanTheBeachMiniGameManager.h"
#include "game/minigames/water_cannon/EnvironmentObjectCollider.h"
#include "game/minigames/water_cannon/PrimitiveShapes.h"
#include "game/minigames/water_cannon/WaterCannonBuilder.h"

namespace tidepool::minigames::clean_the_beach {
namespace {

using engine::Color;
using engine::GameObject;
using engine::PrimitiveMesh;
using engine::Vector3;
using water_cannon::Node;
using water_cannon::Shape;

// The layers the beach balls react to.
constexpr int kStopperLayer = water_cannon::EnvironmentObjectCollider::kStopperLayer;
constexpr int kSeaLayer = water_cannon::EnvironmentObjectCollider::kSeaLayer;
constexpr float kBallMass = 3.f;
constexpr float kBallDrag = 0.6f;
// The health bar's cross-section.
constexpr float kBarThickness = 0.2f;
// Added on both sides of the fill, so the outline is 0.2 + 2 * 0.04 = 0.28 wide.
constexpr float kBarBorder = 0.04f;
constexpr float kBarDepth = 0.03f;

// A static trigger box the beach balls react to by its layer.
void Zone(engine::Scene& scene, engine::Transform& parent, std::string name, int layer, Vector3 center,
          Vector3 size) {
    GameObject& zone = Node(scene, parent, std::move(name), center);
    zone.SetLayer(layer);
    zone.AddComponent<engine::BoxCollider>(size).SetIsTrigger(true);
}

// Lays the sand along z from -6 to shoreZ and the sea from there over seaDepth. shoreZ must be
// greater than -6, since the sand's length is also a divisor below. The sand's top is at y = 0,
// the sea bed's at -0.2 and the water surface at 0.1.
void BuildBeach(engine::Scene& scene, engine::Transform& root, const CleanTheBeachScene& s) {
    GameObject& beach = Node(scene, root, "Beach", Vector3{0});
    const float back = -6.f;
    const float end = s.shoreZ + s.seaDepth;
    // One solid floor under the sand and the sea, so knocked balls roll on it.
    GameObject& sand =
        Shape(scene, beach.transform(), "Sand", PrimitiveMesh::Cube, {0, -0.5f, (back + s.shoreZ) * 0.5f},
              {s.beachWidth, 1.f, s.shoreZ - back}, s.sandColor);
    // The collider lives in the frame of the scaled sand cube, so its size and offset are divided
    // by the sand's length. With shoreZ 6 and seaDepth 4 the sand is 12 long around z = 0; size 16
    // / 12 and offset 2 / 12 scale back to a floor 16 long, centred on z = 2 and covering -6 to
    // 10.
    sand.AddComponent<engine::BoxCollider>(Vector3{1, 1, (end - back) / (s.shoreZ - back)},
                                           Vector3{0, 0, (end - s.shoreZ) * 0.5f / (s.shoreZ - back)});
    Shape(scene, beach.transform(), "SeaBed", PrimitiveMesh::Cube, {0, -0.7f, (s.shoreZ + end) * 0.5f},
          {s.beachWidth * 3.f, 1.f, s.seaDepth},
          Color{s.seaColor.r * 0.7f, s.seaColor.g * 0.7f, s.seaColor.b * 0.7f, 1});
    Shape(scene, beach.transform(), "Sea", PrimitiveMesh::Cube, {0, 0.05f, (s.shoreZ + end) * 0.5f},
          {s.beachWidth * 3.f, 0.1f, s.seaDepth}, s.seaColor)
        .GetComponent<engine::MeshRenderer>()
        ->SetCastShadows(false);

    Zone(scene, beach.transform(), "SeaWater", kSeaLayer, {0, 0.5f, (s.shoreZ + end) * 0.5f},
         {s.beachWidth, 1.f, s.seaDepth});
    // Balls stop at the edges of the floor, and a ball that sank stops under the sea.
    const float side = s.beachWidth * 0.5f + 0.5f;
    const float length = end - back;
    // This wall and the two side walls are moved out by half their thickness of 1, so their inner
    // faces lie on the floor's edges: at beachWidth 10 the side walls are centred on x = -5.5 and
    // 5.5 and begin at -5 and 5.
    Zone(scene, beach.transform(), "StopperFar", kStopperLayer, {0, 1.f, end + 0.5f},
         {s.beachWidth + 2.f, 4.f, 1.f});
    Zone(scene, beach.transform(), "StopperLeft", kStopperLayer, {-side, 1.f, back + length * 0.5f},
         {1.f, 4.f, length});
    Zone(scene, beach.transform(), "StopperRight", kStopperLayer, {side, 1.f, back + length * 0.5f},
         {1.f, 4.f, length});
    Zone(scene, beach.transform(), "StopperDeep", kStopperLayer, {0, -3.f, (s.shoreZ + end) * 0.5f},
         {s.beachWidth, 1.f, s.seaDepth});
}

CleanBeachBarUI& BuildBar(engine::Scene& scene, engine::Transform& castle, const CleanTheBeachScene& s,
                          float height) {
    GameObject& barObject = Node(scene, castle, "BarUI", {0, height, 0});
    // The bar grows along the pivot's y, laid along the bar's x from its left end; its dark outline sits
    // behind the fill (further from the camera) and shrinks with it.
    const float length = CleanBeachBarUI::kFullHeight;
    // Turned by -90 degrees about z, the pivot's +y points along the bar's +x, and the start at
    // -length / 2 centres the full bar over the castle. At half the y scale the bar covers -length
    // / 2 to 0, so its left end stays fixed.
    GameObject& bar = Node(scene, barObject.transform(), "Bar", {-length * 0.5f, 0, 0}, {0, 0, -90});
    bar.transform().SetLocalScale({1, CleanBeachBarUI::kFullHeight, 1});
    // Both cubes span 0 to 1 on the pivot's y, which makes them shrink toward the same end. In
    // depth the outline begins at 0.015, just where the fill ends, so the two do not overlap.
    Shape(scene, bar.transform(), "Outline", PrimitiveMesh::Cube, {0, 0.5f, kBarDepth},
          {kBarThickness + 2 * kBarBorder, 1.f, kBarDepth}, s.barFrameColor);
    Shape(scene, bar.transform(), "Fill", PrimitiveMesh::Cube, {0, 0.5f, 0}, {kBarThickness, 1.f, kBarDepth},
          s.barFillColor);
    CleanBeachBarUI& ui = barObject.AddComponent<CleanBeachBarUI>();
    ui.SetBar(bar);
    return ui;
}

// The castle's parts are multiples of c.size, measured up from its foot: at size 2 the trigger is
// a cube from y = 0 to 2.2, the base reaches 1 and the keep 2. BuildLayout stores the returned
// collider for the manager.
CastleCollider& BuildCastle(engine::Scene& scene, engine::Transform& layout, const CleanTheBeachScene& s,
                            const CleanTheBeachCastle& c, size_t index) {
    const float k = c.size;
    GameObject& castle = Node(scene, layout, "Castle " + std::to_string(index), c.position);
    castle.AddComponent<engine::BoxCollider>(Vector3{k * 1.1f}, Vector3{0, k * 0.55f, 0}).SetIsTrigger(true);

    // The animator shakes and flattens the body only, so the trigger and the bar stay put.
    GameObject& body = Node(scene, castle.transform(), "Body", Vector3{0});
    Shape(scene, body.transform(), "Base", PrimitiveMesh::Cube, {0, k * 0.25f, 0}, {k, k * 0.5f, k},
          s.castleColor);
    Shape(scene, body.transform(), "Keep", PrimitiveMesh::Cube, {0, k * 0.75f, 0}, Vector3{k * 0.5f},
          s.castleColor);
    for (const float x : {-0.4f, 0.4f})
        for (const float z : {-0.4f, 0.4f})
            Shape(scene, body.transform(), "Tower", PrimitiveMesh::Cylinder, {x * k, k * 0.42f, z * k},
                  {k * 0.26f, k * 0.42f, k * 0.26f}, s.towerColor);
    Shape(scene, body.transform(), "Pole", PrimitiveMesh::Cylinder, {0, k * 1.15f, 0},
          {k * 0.04f, k * 0.15f, k * 0.04f}, s.towerColor);
    Shape(scene, body.transform(), "Flag", PrimitiveMesh::Cube, {k * 0.12f, k * 1.22f, 0},
          {k * 0.22f, k * 0.13f, k * 0.02f}, s.flagColor);

    CleanBeachBarUI& bar = BuildBar(scene, castle.transform(), s, k * 1.1f + s.barClearance);
    auto& animator = castle.AddComponent<engine::Animator>();
    animator.LoadController(CleanTheBeachTemplate::kCastleController);
    auto& collider = castle.AddComponent<CastleCollider>();
    collider.SetParts(animator, bar, c.killTime);
    return collider;
}

void BuildBall(engine::Scene& scene, engine::Transform& layout, const CleanTheBeachProp& p, size_t index) {
    GameObject& ball = Shape(scene, layout, "Ball " + std::to_string(index), PrimitiveMesh::Sphere,
                             p.position + Vector3{0, p.diameter * 0.5f, 0}, Vector3{p.diameter}, p.color);
    // The sphere mesh is 1 across: the collider's radius is in the scaled frame.
    ball.AddComponent<engine::SphereCollider>(0.5f).SetIsTrigger(true);
    auto& body = ball.AddComponent<engine::Rigidbody>();
    // Gravity and forces do not move a kinematic body, so the ball stays where the layout puts it
    // while this flag is set.
    body.SetIsKinematic(true);
    body.SetMass(kBallMass);
    body.SetDrag(kBallDrag);
    ball.AddComponent<water_cannon::EnvironmentObjectCollider>().Sink = p.sink;
}

// index must be below content.layouts.size(). Castles keep their authored order, and the first one
// matters: PrepareTutorial ends the hand's drag on it.
GameObject& BuildLayout(engine::Scene& scene, engine::Transform* parent, const CleanTheBeachLayouts& content,
                        size_t index) {
    const CleanTheBeachLayout& layout = content.layouts[index];
    GameObject& root = scene.CreateGameObject("Layout " + layout.name, parent);
    auto& data = root.AddComponent<CleanBeachLevelData>();
    for (size_t i = 0; i < layout.castles.size(); ++i)
        data.CastleColliders.emplace_back(
            &BuildCastle(scene, root.transform(), content.scene, layout.castles[i], i));
    for (size_t i = 0; i < layout.props.size(); ++i) BuildBall(scene, root.transform(), layout.props[i], i);
    data.TutorialFrom = engine::Ref<engine::Transform>(
        Node(scene, root.transform(), "TutorialFrom", layout.tutorialFrom).transform());
    return root;
}

GameObject& BuildTemplate(engine::Scene& scene, engine::Transform* parent,
                          const std::shared_ptr<const CleanTheBeachLayouts>& contentRef) {
    const CleanTheBeachLayouts& content = *contentRef;
    const CleanTheBeachScene& s = content.scene;
    GameObject& root = scene.CreateGameObject(std::string(CleanTheBeachTemplate::kPrefabName), parent);
    auto& manager = root.AddComponent<CleanTheBeachMiniGameManager>();
    manager.SetGameType(core::MiniGameTypes::CleanTheBeach);
    manager.SetLightAndShadowSettings(content.lighting);
    // Has to sit on the same object as the manager, which looks it up there with GetComponent
    // before a level is activated.
    root.AddComponent<core::EasyTutorialHandler>();

    GameObject& cameraObject =
        Node(scene, root.transform(), "MainCamera", s.cameraPosition, s.cameraEulerAngles);
    auto& camera = cameraObject.AddComponent<engine::Camera>();
    camera.SetFieldOfView(s.fieldOfView);
    camera.SetClearFlags(engine::CameraClearFlags::SolidColor);
    camera.SetBackgroundColor(s.skyColor);

    BuildBeach(scene, root.transform(), s);
    // Built before the manager's parts are filled, because the cannon also supplies the input
    // canvas that becomes the main canvas.
    const water_cannon::BuiltWaterCannon cannon =
        water_cannon::BuildWaterCannon(scene, root.transform(), content.cannon);
    auto& controller = cannon.root->AddComponent<CleanBeachPlayerController>();
    controller.SetParts(cannon.parts);
    controller.SetManager(manager);

    CleanTheBeachMiniGameManager::Parts parts;
    parts.mainCamera = &camera;
    parts.mainCanvas = cannon.inputCanvas;
    parts.cannon = &controller;
    // The closures are called after this function has returned, so they copy the shared pointer
    // and the index; a reference to the loop's i would dangle.
    for (size_t i = 0; i < content.layouts.size(); ++i)
        parts.levelPrefabs.push_back(
            [contentRef, i](engine::Scene& layoutScene, engine::Transform* layoutParent) -> GameObject& {
                return BuildLayout(layoutScene, layoutParent, *contentRef, i);
            });
    manager.SetParts(parts);
    return root;
}

}  // namespace

// layouts must not be null, since BuildTemplate dereferences it when the builder runs.
core::MiniGameTemplateRegistration CleanTheBeachTemplate::Registration(
    std::shared_ptr<const CleanTheBeachLayouts> layouts) {
    core::MiniGameTemplateRegistration registration;
    registration.type = core::MiniGameTypes::CleanTheBeach;
    registration.prefabName = std::string(kPrefabName);
    registration.builder = [layouts = std::move(layouts)](engine::Scene& scene,
                                                          engine::Transform* parent) -> GameObject& {
        return BuildTemplate(scene, parent, layouts);
    };
    return registration;
}

core::MiniGameTemplateRegistration CleanTheBeachTemplate::Registration() {
    return Registration(std::make_shared<const CleanTheBeachLayouts>(
        CleanTheBeachLayouts::Load(CleanTheBeachLayouts::DefaultPath())));
}

}  // namespace tidepool::minigames::clean_the_beach
