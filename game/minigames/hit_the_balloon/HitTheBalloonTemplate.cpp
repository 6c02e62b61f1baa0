/*
 * Builds the whole object tree of the mini-game in code and packs that builder into a template
 * registration. The layout file is read once, when the registration is made; each later call of
 * the builder makes a fresh tree under the given parent from the same read-only data. The scenery
 * and the parts are created first, and the manager goes on the root last, because it is handed
 * pointers to the parts already built. The small helpers work in coordinates local to the parent
 * they are given, so the tree can hang anywhere.
 */
#include "game/minigames/hit_the_balloon/HitTheBalloonTemplate.h"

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
#include "engine/ui/Canvas.h"
#include "game/core/EasyTutorialHandler.h"
#include "game/core/InputEventHandler.h"
#include "game/minigames/hit_the_balloon/HitTheWaterBalloonBar.h"
#include "game/minigames/hit_the_balloon/HitTheWaterBalloonCharacter.h"
#include "game/minigames/hit_the_balloon/HitTheWaterBalloonInput.h"
#include "game/minigames/hit_the_balloon/HitTheWaterBalloonLayout.h"
#include "game/minigames/hit_the_balloon/HitTheWaterBalloonMiniGameManager.h"
#include "game/ui/UILayout.h"

namespace tidepool::minigames::hit_the_balloon {
namespace {

constexpr const char* kCharacterController = "balloon_character";
constexpr const char* kArmController = "balloon_arm";
// The tap receiver: a wall in front of the camera, wider than anything the camera can see at that distance.
constexpr float kInputDistance = 8.f;
// Half the width over the distance is 40 / 8 = 5, about 78 degrees to either side of the view
// axis, so the wall fills a view of up to roughly 157 degrees. Moving the wall further away
// without enlarging it narrows that.
constexpr engine::Vector3 kInputSize{80.f, 80.f, 0.2f};

using Layout = HitTheWaterBalloonLayout;

// Position and scale are local to parent, so a part follows whatever moves or turns its parent.
// The object is returned for callers that need more than this, such as the rotation BuildBeach
// sets.
engine::GameObject& Primitive(engine::Scene& scene, engine::Transform& parent, std::string name,
                              engine::PrimitiveMesh mesh, engine::Vector3 localPosition,
                              engine::Vector3 scale, engine::Color color) {
    engine::GameObject& go = scene.CreateGameObject(std::move(name), &parent);
    go.transform().SetLocalPosition(localPosition);
    go.transform().SetLocalScale(scale);
    go.AddComponent<engine::MeshRenderer>(mesh).SetColor(color);
    return go;
}

// The Beach object gets no offset of its own, so the authored prop positions read as positions
// relative to the root.
void BuildBeach(engine::Scene& scene, engine::Transform& root, const Layout& layout) {
    engine::GameObject& beach = scene.CreateGameObject("Beach", &root);
    for (const Layout::Prop& prop : layout.props) {
        engine::GameObject& go =
            Primitive(scene, beach.transform(), prop.name, prop.mesh, prop.position, prop.scale, prop.color);
        go.transform().SetLocalEulerAngles(prop.eulerAngles);
    }
}

// A figure of primitives standing on its feet at the object's origin, facing +z, the hitting arm on the
// balloons' side (+x). The body's pivot is at the feet, so the jump and the fall move it whole.
HitTheWaterBalloonCharacter& BuildCharacter(engine::Scene& scene, engine::Transform& root,
                                            const Layout& layout) {
    const Layout::CharacterLook& look = layout.character;
    engine::GameObject& character = scene.CreateGameObject("Character", &root);
    character.transform().SetLocalPosition(layout.characterStart);
    // The start position stays on the character object and the figure hangs from this child, so
    // the parts below are measured from the feet, whatever the start position is.
    engine::GameObject& body = scene.CreateGameObject("Body", &character.transform());
    // Each leg is 0.8 high and centred at 0.4, so it runs from 0 to 0.8 and the soles rest at the
    // origin. A change of height needs the centre moved by half as much.
    Primitive(scene, body.transform(), "LeftLeg", engine::PrimitiveMesh::Cube, {-0.12f, 0.4f, 0},
              {0.18f, 0.8f, 0.22f}, look.skin);
    Primitive(scene, body.transform(), "RightLeg", engine::PrimitiveMesh::Cube, {0.12f, 0.4f, 0},
              {0.18f, 0.8f, 0.22f}, look.skin);
    // Slightly wider and deeper than the two legs together (0.23 against 0.21 to each side), so
    // the shorts cover the tops of the legs instead of sharing a surface with them.
    Primitive(scene, body.transform(), "Shorts", engine::PrimitiveMesh::Cube, {0, 0.72f, 0},
              {0.46f, 0.3f, 0.28f}, look.shorts);
    Primitive(scene, body.transform(), "Torso", engine::PrimitiveMesh::Capsule, {0, 1.1f, 0},
              {0.5f, 0.36f, 0.34f}, look.shirt);
    Primitive(scene, body.transform(), "Head", engine::PrimitiveMesh::Sphere, {0, 1.68f, 0},
              {0.36f, 0.38f, 0.36f}, look.skin);
    // Hair over the crown and the back of the head: the camera looks at the character from behind.
    Primitive(scene, body.transform(), "Hair", engine::PrimitiveMesh::Sphere, {0, 1.74f, -0.03f},
              {0.38f, 0.3f, 0.36f}, look.hair);
    Primitive(scene, body.transform(), "LeftArm", engine::PrimitiveMesh::Cube, {-0.32f, 1.12f, 0},
              {0.12f, 0.5f, 0.12f}, look.skin);

    // The hitting arm hangs from the shoulder; its swing turns it about z, up towards the balloons.
    engine::GameObject& arm = scene.CreateGameObject("Arm", &body.transform());
    // This object is the pivot: turning it swings both parts below around the shoulder. The upper
    // arm's centre ends up at 1.36 - 0.24 = 1.12, level with the left arm.
    arm.transform().SetLocalPosition({0.32f, 1.36f, 0});
    Primitive(scene, arm.transform(), "UpperArm", engine::PrimitiveMesh::Cube, {0, -0.24f, 0},
              {0.12f, 0.5f, 0.12f}, look.skin);
    // A cylinder is two units tall before scaling, so 0.36 makes a stick 0.72 long, from 0.44 to
    // 1.16 below the shoulder. Its top overlaps the end of the arm at 0.49, which leaves no gap at
    // the hand.
    Primitive(scene, arm.transform(), "Stick", engine::PrimitiveMesh::Cylinder, {0, -0.8f, 0},
              {0.09f, 0.36f, 0.09f}, look.stick);
    // The arm has an animator of its own beside the character's, so a swing can be played without
    // replacing the state the whole figure is in.
    engine::Animator& armAnimator = arm.AddComponent<engine::Animator>();
    armAnimator.LoadController(kArmController);

    engine::Animator& animator = character.AddComponent<engine::Animator>();
    animator.LoadController(kCharacterController);
    HitTheWaterBalloonCharacter& component = character.AddComponent<HitTheWaterBalloonCharacter>();
    HitTheWaterBalloonCharacter::Parts parts;
    parts.animator = &animator;
    parts.armAnimator = &armAnimator;
    component.SetParts(parts);
    return component;
}

engine::GameObject& BuildHitTheBalloon(engine::Scene& scene, engine::Transform* parent,
                                       const ui::UILayout& file,
                                       const std::shared_ptr<const Layout>& layout) {
    engine::GameObject& root = scene.CreateGameObject("HitTheBalloon", parent);
    BuildBeach(scene, root.transform(), *layout);
    HitTheWaterBalloonCharacter& character = BuildCharacter(scene, root.transform(), *layout);

    engine::GameObject& cameraObject = scene.CreateGameObject("MainCamera", &root.transform());
    // Placed relative to the character's start, but parented to the root: the view is framed on
    // the character at first and is not carried along when the character object or its body moves.
    cameraObject.transform().SetLocalPosition(layout->characterStart + layout->cameraOffset);
    cameraObject.transform().SetLocalEulerAngles(layout->cameraEulerAngles);
    engine::Camera& camera = cameraObject.AddComponent<engine::Camera>();
    camera.SetFieldOfView(layout->cameraFieldOfView);
    camera.SetClearFlags(engine::CameraClearFlags::Skybox);
    camera.SetBackgroundColor(layout->cameraBackground);
    cameraObject.AddComponent<engine::CameraPhysicsRaycaster>();

    // A child of the camera, straight ahead of it, so the wall keeps covering the view however the
    // camera is moved or turned.
    engine::GameObject& inputObject = scene.CreateGameObject("Input", &cameraObject.transform());
    inputObject.transform().SetLocalPosition({0, 0, kInputDistance});
    inputObject.AddComponent<engine::BoxCollider>().SetSize(kInputSize);
    inputObject.AddComponent<core::InputEventHandler>();
    HitTheWaterBalloonInput& input = inputObject.AddComponent<HitTheWaterBalloonInput>();

    engine::GameObject& canvasObject = scene.CreateGameObject("Canvas", &root.transform());
    canvasObject.SetLayer(engine::Layers::kUI);
    engine::Canvas& canvas = canvasObject.AddComponent<engine::Canvas>();
    canvas.SetScaleMode(engine::Canvas::ScaleMode::ScaleWithScreenSize);
    canvas.SetReferenceResolution(layout->canvasReferenceResolution);
    canvas.SetMatchWidthOrHeight(layout->canvasMatchWidthOrHeight);
    canvas.SetSortingOrder(layout->canvasSortingOrder);
    engine::GameObject& barObject = file.Build(scene, &canvasObject.transform(), file.Root()["bar"]);
    HitTheWaterBalloonBar& bar = barObject.AddComponent<HitTheWaterBalloonBar>();
    // Panel is what the bar shows and hides. The component itself sits on barObject, so it can
    // still be called while the panel is hidden.
    bar.SetParts(&file.Part<engine::Animator>(barObject, ""), &file.Object(barObject, "Panel"));

    root.AddComponent<core::EasyTutorialHandler>();
    HitTheWaterBalloonMiniGameManager& manager = root.AddComponent<HitTheWaterBalloonMiniGameManager>();
    manager.SetGameType(core::MiniGameTypes::HitTheBalloon);
    manager.SetLightAndShadowSettings(layout->lighting);
    manager.SetLayout(layout);
    // All of these belong to the tree just built, so several copies of the mini-game never share a
    // camera, a bar or a character; only the layout is shared between them.
    manager.SetParts({&camera, &canvas, &input, &character, &bar});
    return root;
}

}  // namespace

core::MiniGameTemplateRegistration HitTheBalloonTemplate() {
    auto file = std::make_shared<const ui::UILayout>(Layout::kFile);
    // Parsed from the same document the bar is built from, so the scene's layout and the bar's
    // come out of one read.
    auto layout = std::make_shared<const Layout>(Layout::FromJson(file->Root()));
    core::MiniGameTemplateRegistration registration;
    registration.type = core::MiniGameTypes::HitTheBalloon;
    registration.prefabName = kPrefabName;
    // The builder runs long after this function has returned, so it captures both shared pointers
    // by value. They keep the file and the layout alive as long as the registration's builder
    // exists; a capture by reference would dangle.
    registration.builder = [file, layout](engine::Scene& scene,
                                          engine::Transform* parent) -> engine::GameObject& {
        return BuildHitTheBalloon(scene, parent, *file, layout);
    };
    return registration;
}

}  // namespace tidepool::minigames::hit_the_balloon
