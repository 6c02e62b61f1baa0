/*
 * Builds the whole mini-game object tree in code from one layout file and wraps the builder in a
 * registration. WaterBallTemplate loads and parses the file once, and BuildWaterBall then makes an
 * instance from that shared data each time it is called. The helpers build the scenery, the two
 * figures, the bar and the counter, and return the components that the later steps wire together.
 * Order matters: the bar and the counter need the camera as parent, the tap wall and the tutorial
 * need the bar, and the manager takes pointers to what was built before it.
 */
#include "game/minigames/water_ball/WaterBallTemplate.h"

#include <memory>
#include <string>

#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Scene.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CameraPhysicsRaycaster.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/TextMesh.h"
#include "engine/ui/Canvas.h"
#include "game/core/AnimEventTriggerDetector.h"
#include "game/core/EasyTutorialHandler.h"
#include "game/core/InputEventHandler.h"
#include "game/meta/RewardShapes.h"
#include "game/minigames/water_ball/GreenGuy.h"
#include "game/minigames/water_ball/PurpleGuy.h"
#include "game/minigames/water_ball/WaterBallInvisButton.h"
#include "game/minigames/water_ball/WaterBallLayout.h"
#include "game/minigames/water_ball/WaterBallMatchBar.h"
#include "game/minigames/water_ball/WaterBallMiniGameManager.h"
#include "game/ui/UILayout.h"

namespace tidepool::minigames::water_ball {
namespace {

using engine::PrimitiveMesh;
using engine::Vector3;
using meta::Shape;

constexpr const char* kPurpleController = "waterball_purple";
constexpr const char* kGreenController = "waterball_green";
constexpr const char* kBalloonHitController = "waterball_balloon_hit";
constexpr const char* kBarController = "waterball_bar";
// The tap receiver: a wall in front of the camera, wider than anything the camera can see at that distance.
constexpr float kInputDistance = 8.f;
// Half of 80 at distance 8 is a slope of 5, about 79 degrees to either side, so the wall fills
// views up to roughly 157 degrees wide or high.
constexpr Vector3 kInputSize{80.f, 80.f, 0.2f};
constexpr float kTutorialTapSeconds = 1.f;
// The bar's quads, one in front of the other as the camera sees them.
constexpr float kTrackDepth = 0.02f;
constexpr float kZoneDepth = 0.01f;
// The camera looks along +z, so the smallest depth is in front: indicator at -0.01, zone at 0.01,
// track at 0.02. Equal depths would make the quads flicker through one another. The bar's scale
// shrinks or widens these gaps too.
constexpr float kIndicatorDepth = -0.01f;

void BuildScene(engine::Scene& scene, engine::Transform& root, const WaterBallLayout& layout) {
    engine::GameObject& props = scene.CreateGameObject("Scene", &root);
    for (const WaterBallLayout::Prop& prop : layout.props)
        Shape(scene, props.transform(), prop.name, prop.mesh, prop.position, prop.scale, prop.color,
              prop.eulerAngles);
}

// A figure of primitives standing on its feet at the object's origin, facing its +z. Its animations move the
// body and turn the arms, which hang from the shoulders.
engine::GameObject& BuildFigure(engine::Scene& scene, engine::Transform& parent, std::string name,
                                const WaterBallLayout::CharacterLook& look) {
    engine::GameObject& figure = scene.CreateGameObject(std::move(name), &parent);
    // The extra level keeps the animated body apart from the figure's own transform, which the
    // callers use to place and turn the whole character.
    engine::GameObject& body = scene.CreateGameObject("Body", &figure.transform());
    engine::Transform& b = body.transform();
    // Centred at 0.4 and 0.8 high, the legs reach from 0 to 0.8, which puts the feet at the
    // origin.
    Shape(scene, b, "LeftLeg", PrimitiveMesh::Cube, {-0.12f, 0.4f, 0}, {0.18f, 0.8f, 0.22f}, look.skin);
    Shape(scene, b, "RightLeg", PrimitiveMesh::Cube, {0.12f, 0.4f, 0}, {0.18f, 0.8f, 0.22f}, look.skin);
    // Spans 0.57 to 0.87 and so covers the tops of the legs at 0.8.
    Shape(scene, b, "Shorts", PrimitiveMesh::Cube, {0, 0.72f, 0}, {0.46f, 0.3f, 0.28f}, look.shorts);
    Shape(scene, b, "Torso", PrimitiveMesh::Capsule, {0, 1.1f, 0}, {0.5f, 0.36f, 0.34f}, look.shirt);
    Shape(scene, b, "Head", PrimitiveMesh::Sphere, {0, 1.68f, 0}, {0.36f, 0.38f, 0.36f}, look.skin);
    for (const auto& [armName, side] : {std::pair{"LeftArm", -1.f}, std::pair{"RightArm", 1.f}}) {
        engine::GameObject& arm = scene.CreateGameObject(armName, &b);
        // The arm's origin is the shoulder, at x -0.32 or 0.32 by side, so turning this object
        // swings sleeve and hand together around it.
        arm.transform().SetLocalPosition({0.32f * side, 1.36f, 0});
        Shape(scene, arm.transform(), "Sleeve", PrimitiveMesh::Cube, {0, -0.1f, 0}, {0.14f, 0.2f, 0.14f},
              look.shirt);
        // Reaches from -0.17 to -0.47 below the shoulder, while the sleeve ends at -0.2; the
        // overlap of 0.03 leaves no gap at the wrist.
        Shape(scene, arm.transform(), "Hand", PrimitiveMesh::Cube, {0, -0.32f, 0}, {0.12f, 0.3f, 0.12f},
              look.skin);
    }
    return figure;
}

PurpleGuy& BuildPurpleGuy(engine::Scene& scene, engine::Transform& root, const WaterBallLayout& layout) {
    engine::GameObject& purple = BuildFigure(scene, root, "PurpleGuy", layout.purple);
    purple.transform().SetLocalPosition(layout.purplePosition);
    // The ball and the splash of a ball that misses fly with the thrower's animations, in its frame.
    Shape(scene, purple.transform(), "Ball", PrimitiveMesh::Sphere, {0.4f, 1.2f, 0.2f}, Vector3{0},
          layout.ballColor);
    // Like the ball, it starts at scale 0 and so shows nothing until something scales it up.
    Shape(scene, purple.transform(), "PoolSplash", PrimitiveMesh::Cylinder, {0, 0, 5}, Vector3{0},
          layout.splashColor);
    purple.AddComponent<engine::Animator>().LoadController(kPurpleController);
    return purple.AddComponent<PurpleGuy>();
}

GreenGuy& BuildGreenGuy(engine::Scene& scene, engine::Transform& root, const WaterBallLayout& layout) {
    engine::GameObject& green = BuildFigure(scene, root, "GreenGuy", layout.green);
    // Starts at the same point that goes to GreenGuy below as loopPos.
    green.transform().SetLocalPosition(layout.greenLoopPosition);
    green.transform().SetLocalEulerAngles({0, 180, 0});  // facing the thrower
    // Local z -1.1 is behind the figure; with the half turn above, that is 1.1 further along the
    // root's +z, away from the side it faces.
    engine::GameObject& splash = Shape(scene, green.transform(), "Splash", PrimitiveMesh::Cylinder,
                                       {0, 0.05f, -1.1f}, {1.6f, 0.04f, 1.2f}, layout.splashColor);
    // Scale 0 keeps it unseen at first. It has an animator of its own, so its burst plays
    // separately from the figure's animations.
    engine::GameObject& balloonHit = Shape(scene, green.transform(), "BalloonHit", PrimitiveMesh::Sphere,
                                           {0, 1.7f, 0}, Vector3{0}, layout.ballColor);
    engine::Animator& balloonHitAnimator = balloonHit.AddComponent<engine::Animator>();
    balloonHitAnimator.LoadController(kBalloonHitController);

    engine::Animator& animator = green.AddComponent<engine::Animator>();
    animator.LoadController(kGreenController);
    GreenGuy::Parts parts;
    parts.greenAnimator = &animator;
    parts.balloonHitAnimator = &balloonHitAnimator;
    parts.splashObject = &splash;
    parts.animEventTriggerDetector = &green.AddComponent<core::AnimEventTriggerDetector>();
    parts.loopPos = layout.greenLoopPosition;
    parts.centerPos = layout.greenCenterPosition;
    // SetParts follows at once, so the component has its parts before the manager calls Initialize
    // on it.
    GreenGuy& component = green.AddComponent<GreenGuy>();
    component.SetParts(parts);
    return component;
}

// The bar in the camera's frame: a track between the ends, the zone, the indicator in front.
WaterBallMatchBar& BuildBar(engine::Scene& scene, engine::Transform& camera, const WaterBallLayout::Bar& bar) {
    // The root carries the animator and the component, while the quads hang under a child. Hiding
    // the bar switches off that child and leaves the root active, so Enable can bring the bar
    // back.
    engine::GameObject& root = scene.CreateGameObject("WaterBallMatchBar", &camera);
    root.transform().SetLocalPosition(bar.cameraOffset);
    // One factor for all axes, so the ends, the zone and the indicator can be given in the bar's
    // own units.
    root.transform().SetLocalScale(Vector3{bar.scale});
    engine::GameObject& visual = scene.CreateGameObject("Bar", &root.transform());
    const float length = bar.indicatorRightX - bar.indicatorLeftX;
    const float middle = (bar.indicatorLeftX + bar.indicatorRightX) * 0.5f;
    // With ends at -10 and 10 the track is 21.2 wide, 0.6 past either end. The indicator is 0.6
    // wide and sticks out 0.3 at an end, so it stays on the track.
    Shape(scene, visual.transform(), "Track", PrimitiveMesh::Quad, {middle, 0, kTrackDepth},
          {length + 1.2f, 2.4f, 1}, bar.track);
    // Width 1 and x 0 are placeholders that WaterBallMatchBar::Enable replaces; the height and the
    // depth set here are kept.
    engine::GameObject& zone =
        Shape(scene, visual.transform(), "Zone", PrimitiveMesh::Quad, {0, 0, kZoneDepth}, {1, 1.8f, 1}, bar.zone);
    // Starts at the left end and in red, the state Enable also returns it to for each throw.
    engine::GameObject& indicator = Shape(scene, visual.transform(), "Indicator", PrimitiveMesh::Quad,
                                          {bar.indicatorLeftX, 0, kIndicatorDepth}, {0.6f, 3.2f, 1},
                                          bar.indicatorRed);
    // Must sit on the same object as the WaterBallMatchBar, because Initialize looks for the
    // animator there.
    root.AddComponent<engine::Animator>().LoadController(kBarController);
    WaterBallMatchBar::Parts parts;
    parts.visual = &visual;
    parts.indicator = &indicator;
    parts.indicatorRenderer = indicator.GetComponent<engine::MeshRenderer>();
    parts.zone = &zone;
    parts.indicatorRed = bar.indicatorRed;
    parts.indicatorGreen = bar.indicatorGreen;
    parts.indicatorLeftX = bar.indicatorLeftX;
    parts.indicatorRightX = bar.indicatorRightX;
    WaterBallMatchBar& component = root.AddComponent<WaterBallMatchBar>();
    component.SetParts(parts);
    return component;
}

// The text itself is left unset here; the manager writes it when the mini-game is activated and
// after each miss.
engine::TextMesh& BuildCounter(engine::Scene& scene, engine::Transform& camera,
                               const WaterBallLayout::Counter& counter) {
    engine::GameObject& go = scene.CreateGameObject("MoveCounter", &camera);
    go.transform().SetLocalPosition(counter.cameraOffset);
    engine::TextMesh& text = go.AddComponent<engine::TextMesh>();
    text.SetCharacterSize(counter.characterSize);
    // Anchored in the middle, so the text stays centred on its offset whatever its length.
    text.SetAnchor(engine::TextMesh::Anchor::MiddleCenter);
    text.SetAlignment(engine::TextMesh::Alignment::Center);
    text.SetColor(counter.color);
    return text;
}

engine::GameObject& BuildWaterBall(engine::Scene& scene, engine::Transform* parent, const ui::UILayout& file,
                                   const WaterBallLayout& layout) {
    engine::GameObject& root = scene.CreateGameObject("WaterBall", parent);
    BuildScene(scene, root.transform(), layout);
    PurpleGuy& purple = BuildPurpleGuy(scene, root.transform(), layout);
    GreenGuy& green = BuildGreenGuy(scene, root.transform(), layout);

    // Parent of the bar, the counter and the tap wall, so these keep their place in the view if
    // the camera is moved or turned.
    engine::GameObject& cameraObject = scene.CreateGameObject("MainCamera", &root.transform());
    cameraObject.transform().SetLocalPosition(layout.cameraPosition);
    cameraObject.transform().SetLocalEulerAngles(layout.cameraEulerAngles);
    engine::Camera& camera = cameraObject.AddComponent<engine::Camera>();
    camera.SetFieldOfView(layout.cameraFieldOfView);
    camera.SetClearFlags(engine::CameraClearFlags::Skybox);
    camera.SetBackgroundColor(layout.cameraBackground);
    // Lets presses seen through this camera find colliders such as the tap wall's; FreeTapPoint
    // depends on the same raycast.
    cameraObject.AddComponent<engine::CameraPhysicsRaycaster>();

    WaterBallMatchBar& bar = BuildBar(scene, cameraObject.transform(), layout.bar);
    engine::TextMesh& counter = BuildCounter(scene, cameraObject.transform(), layout.counter);

    // An object closer to the camera with a collider of its own can take a press before this wall
    // does.
    engine::GameObject& inputObject = scene.CreateGameObject("Input", &cameraObject.transform());
    inputObject.transform().SetLocalPosition({0, 0, kInputDistance});
    inputObject.AddComponent<engine::BoxCollider>().SetSize(kInputSize);
    inputObject.AddComponent<core::InputEventHandler>();
    // Connects the wall to the bar, and marks this object as the one FreeTapPoint looks for.
    inputObject.AddComponent<WaterBallInvisButton>().SetMatchBar(bar);

    engine::GameObject& canvasObject = scene.CreateGameObject("Canvas", &root.transform());
    canvasObject.SetLayer(engine::Layers::kUI);
    engine::Canvas& canvas = canvasObject.AddComponent<engine::Canvas>();
    canvas.SetScaleMode(engine::Canvas::ScaleMode::ScaleWithScreenSize);
    canvas.SetReferenceResolution(layout.canvasReferenceResolution);
    canvas.SetMatchWidthOrHeight(layout.canvasMatchWidthOrHeight);
    canvas.SetSortingOrder(layout.canvasSortingOrder);
    // The "hud" branch of the same file that holds the layout values becomes the canvas's content.
    file.Build(scene, &canvasObject.transform(), file.Root()["hud"]);

    // The hand taps on the bar's zone: any tap on the screen will do.
    core::EasyTutorialHandler& tutorial = root.AddComponent<core::EasyTutorialHandler>();
    core::EasyTutorialHandler::HandMovementDataWithTransforms tap;
    tap.RenderingCamera = camera;
    tap.HandActionType = core::HandActionTypes::Click;
    // The zone exists already because BuildBar has called SetParts; before that, Zone() would
    // return null.
    tap.FromObject = bar.Zone();
    // The same object at both ends keeps the hand tapping in one spot instead of travelling.
    tap.ToObject = tap.FromObject;
    tap.LoopType = core::LoopTypes::Normal;
    tap.Time = kTutorialTapSeconds;
    // A single phase, at index 0, which is the index the manager's ShowTutorial asks for.
    tutorial.SetTutorialPhases({tap});

    // Added to the same object as the tutorial handler, which the manager finds with GetComponent
    // on activation.
    WaterBallMiniGameManager& manager = root.AddComponent<WaterBallMiniGameManager>();
    manager.SetGameType(core::MiniGameTypes::WaterBall);
    manager.SetLightAndShadowSettings(layout.lighting);
    // Filled by position, so the order must follow the fields of Parts: camera, canvas, bar,
    // target, thrower, counter. Their types all differ, so a swapped pair does not compile.
    manager.SetParts({&camera, &canvas, &bar, &green, &purple, &counter});
    return root;
}

}  // namespace

core::MiniGameTemplateRegistration WaterBallTemplate() {
    // Held by shared pointers because the builder may run after this function has returned, and
    // more than once; its captures keep the file and the layout alive without loading them again.
    auto file = std::make_shared<const ui::UILayout>(WaterBallLayout::kFile);
    auto layout = std::make_shared<const WaterBallLayout>(WaterBallLayout::FromJson(file->Root()));
    core::MiniGameTemplateRegistration registration;
    registration.type = core::MiniGameTypes::WaterBall;
    registration.prefabName = kPrefabName;
    registration.builder = [file, layout](engine::Scene& scene,
                                          engine::Transform* parent) -> engine::GameObject& {
        return BuildWaterBall(scene, parent, *file, *layout);
    };
    return registration;
}

}  // namespace tidepool::minigames::water_ball
