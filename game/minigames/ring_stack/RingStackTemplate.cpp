/*
 * Builds the Ring Stack object tree in code from the layouts. BuildRingStack makes the root with
 * its manager and tutorial hand, then the camera and the beach, then calls BuildLevel for each
 * level, which calls BuildPole for each pole. The manager has to exist first, because its
 * reference is passed down to the constructors of the poles and rings; its SetUp comes last,
 * because it takes the finished levels. RingStackTemplate wraps this in a registration whose
 * builder shares ownership of the layouts, so repeated builds read the same constant data.
 */
#include "game/minigames/ring_stack/RingStackTemplate.h"

#include <string>

#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/math/Mathf.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CameraPhysicsRaycaster.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "game/core/EasyTutorialHandler.h"
#include "game/core/InputEventHandler.h"
#include "game/core/StartupScene.h"
#include "game/minigames/ring_stack/PolesController.h"
#include "game/minigames/ring_stack/RingController.h"
#include "game/minigames/ring_stack/RingStackLevelHandler.h"
#include "game/minigames/ring_stack/RingStackMiniGameManager.h"

namespace tidepool::minigames::ring_stack {
namespace {

// The hole of a ring, as a share of its diameter.
constexpr float kHoleShare = 0.36f;

// Halves the three colour channels and keeps alpha, so (1, 0.6, 0.2, 1) becomes (0.5, 0.3, 0.1, 1)
// and an opaque colour stays opaque.
engine::Color Darker(engine::Color c) {
    return {c.r * 0.5f, c.g * 0.5f, c.b * 0.5f, c.a};
}

// The cylinder primitive is 1 across and 2 tall.
engine::Vector3 CylinderScale(float diameter, float height) {
    // The height is halved because the mesh is already 2 tall: a height of 0.4 gives a y scale of
    // 0.2, and 2 * 0.2 is 0.4 again. The diameter needs no conversion.
    return {diameter, height * 0.5f, diameter};
}

// Position and scale are relative to the parent, so a child of a scaled shape is sized in shares
// of it: a hole of 0.36 on a ring 1.5 across comes out 0.54 across. Shapes that need true sizes
// must hang under an unscaled parent.
engine::MeshRenderer& AddShape(engine::Scene& scene, engine::Transform& parent, std::string name,
                               engine::PrimitiveMesh mesh, engine::Vector3 localPosition,
                               engine::Vector3 localScale, engine::Color color) {
    engine::GameObject& go = scene.CreateGameObject(std::move(name), &parent);
    go.transform().SetLocalPosition(localPosition);
    go.transform().SetLocalScale(localScale);
    engine::MeshRenderer& renderer = go.AddComponent<engine::MeshRenderer>(mesh);
    renderer.SetColor(color);
    return renderer;
}

// An object with a position but no renderer. It sets no scale, so shapes placed under it, such as
// the base and stick under Body, keep the sizes they are given.
engine::Transform& AddMarker(engine::Scene& scene, engine::Transform& parent, std::string name,
                             engine::Vector3 localPosition) {
    engine::GameObject& go = scene.CreateGameObject(std::move(name), &parent);
    go.transform().SetLocalPosition(localPosition);
    return go.transform();
}

// The array is indexed by the colour's numeric value. The loop starts at 1, so entry 0 keeps its
// default material and only colours from 1 upwards get a ghost look.
std::array<engine::Material, kRingColorCount> GhostMaterials(const RingStackLook& look) {
    std::array<engine::Material, kRingColorCount> materials{};
    for (int i = 1; i < kRingColorCount; ++i) {
        const auto color = static_cast<RingColors>(i);
        materials[static_cast<size_t>(i)] = {"Ghost" + std::string(ToString(color)), look.GhostColor(color)};
    }
    return materials;
}

// Collects the markers, the ghost, the rings and the animator in a Parts value, and adds the
// PolesController at the very end, when there is nothing left to fill in.
PolesController& BuildPole(engine::Scene& scene, engine::Transform& levelRoot,
                           RingStackMiniGameManager& manager, const RingStackLook& look,
                           const RingStackLevelLayout& level, size_t poleIndex) {
    const RingStackPoleLayout& layout = level.poles[poleIndex];
    const std::string suffix = std::to_string(poleIndex);
    // Sized by the pole's capacity, not by the rings it starts with, so an empty pole is as tall
    // as a full one of the same capacity.
    const float height = look.PoleHeight(layout.maxCapacity);

    engine::GameObject& pole = scene.CreateGameObject("Pole_" + suffix, &levelRoot);
    pole.transform().SetLocalPosition(layout.position);

    // The animator moves only the body, so the rings and the markers stay where the game put them.
    engine::Transform& body = AddMarker(scene, pole.transform(), "Body", engine::Vector3{0});
    // The cylinder's origin is at its middle, so it is raised by half its height to stand on the
    // pole's foot. A stick of height 3 sits at y 1.5 and spans 0 to 3; the base is raised the same
    // way.
    AddShape(scene, body, "Base", engine::PrimitiveMesh::Cylinder, {0, look.baseHeight * 0.5f, 0},
             CylinderScale(look.baseDiameter, look.baseHeight), look.baseColor);
    AddShape(scene, body, "Stick", engine::PrimitiveMesh::Cylinder, {0, height * 0.5f, 0},
             CylinderScale(look.poleDiameter, height), look.poleColor);

    PolesController::Parts parts;
    // One slot for each ring the pole can hold, filled or not. The index in the list is the k
    // given to SlotHeight, the same k that places the starting rings below.
    for (int k = 0; k < layout.maxCapacity; ++k)
        parts.transforms.push_back(
            &AddMarker(scene, pole.transform(), "Slot_" + std::to_string(k), {0, look.SlotHeight(k), 0}));
    // The control height is measured in the level's space, but the marker is a child of the pole,
    // so the pole's own y is taken off. With a control height of 4 and a pole at y 0.5, the local
    // y is 3.5 and the marker still ends up at 4, level with those of the other poles.
    parts.controlTransform =
        &AddMarker(scene, pole.transform(), "Control", {0, level.controlHeight - layout.position.y, 0});
    parts.handPoint = &AddMarker(scene, pole.transform(), "HandPoint", {0, height * 0.5f, 0});
    parts.ghostRing = &AddShape(scene, pole.transform(), "Ghost", engine::PrimitiveMesh::Cylinder,
                                {0, look.SlotHeight(0), 0}, CylinderScale(look.ringDiameter, look.ringHeight),
                                look.GhostColor(RingColors::Pink));
    // The ghost is an outline without substance, so it casts no shadow. Its renderer starts
    // disabled while its object stays active; showing it means enabling the renderer.
    parts.ghostRing->SetCastShadows(false);
    parts.ghostRing->SetEnabled(false);
    parts.ghostMaterials = GhostMaterials(look);
    parts.maxCapacity = layout.maxCapacity;

    // The rings belong to the level, not to the pole: they travel from pole to pole.
    for (size_t k = 0; k < layout.rings.size(); ++k) {
        // The colour's value is also the index into look.ringColors, so that table must have an
        // entry for each colour a layout uses.
        const RingColors color = layout.rings[k];
        // As a child of the level, the ring needs the pole's position added to the slot height: a
        // pole at (2, 0, 1) and a slot height of 0.5 put it at (2, 0.5, 1).
        engine::MeshRenderer& ring = AddShape(
            scene, levelRoot, "Ring_" + suffix + "_" + std::to_string(k), engine::PrimitiveMesh::Cylinder,
            layout.position + engine::Vector3{0, look.SlotHeight(static_cast<int>(k)), 0},
            CylinderScale(look.ringDiameter, look.ringHeight), look.ringColors[static_cast<size_t>(color)]);
        // A darker disc in the middle, a little taller than the ring: from above, the ring's hole.
        AddShape(scene, ring.transform(), "Hole", engine::PrimitiveMesh::Cylinder, engine::Vector3{0},
                 {kHoleShare, 1.02f, kHoleShare}, Darker(look.ringColors[static_cast<size_t>(color)]));
        // Rings are added in layout order, so ringsOnPole[k] starts at the height of slot k. The
        // two lists must keep this shared order.
        parts.ringsOnPole.push_back(&ring.gameObject().AddComponent<RingController>(color, manager));
    }

    // The input area: the pole and everything on it, a little wider than a ring.
    const float areaHeight = height + look.ringHeight;
    // The box is raised by half its height so that its bottom lies at the pole's foot, and it
    // reaches one ring height above the stick. The half width is doubled to a full size: 0.6 gives
    // a box 1.2 wide and deep.
    pole.AddComponent<engine::BoxCollider>(
        engine::Vector3{look.inputHalfWidth * 2, areaHeight, look.inputHalfWidth * 2},
        engine::Vector3{0, areaHeight * 0.5f, 0});
    pole.AddComponent<core::InputEventHandler>();
    engine::Animator& animator = pole.AddComponent<engine::Animator>();
    animator.LoadController(kPoleAnimatorController);
    parts.polesAnimator = &animator;
    // The parts are moved into the controller, so nothing may read them after this line.
    return pole.AddComponent<PolesController>(manager, std::move(parts));
}

RingStackLevelHandler& BuildLevel(engine::Scene& scene, engine::Transform& root,
                                  RingStackMiniGameManager& manager, const RingStackLook& look,
                                  const RingStackLevelLayout& level, size_t levelIndex) {
    engine::GameObject& levelObject = scene.CreateGameObject("Level_" + std::to_string(levelIndex), &root);
    // Switched off before any pole is added, so the poles and rings are created inside an inactive
    // level and are not live while the template is being put together.
    levelObject.SetActive(false);
    std::vector<PolesController*> poles;
    for (size_t i = 0; i < level.poles.size(); ++i)
        poles.push_back(&BuildPole(scene, levelObject.transform(), manager, look, level, i));
    // The poles are handed over in layout order, together with the two tutorial values of the same
    // level.
    return levelObject.AddComponent<RingStackLevelHandler>(std::move(poles), level.tutorialFrom,
                                                           level.tutorialTo);
}

}  // namespace

engine::GameObject& BuildRingStack(engine::Scene& scene, engine::Transform* parent,
                                   const RingStackLayouts& layouts) {
    const RingStackLook& look = layouts.look;
    engine::GameObject& root = scene.CreateGameObject(std::string(kRingStackPrefabName), parent);
    RingStackMiniGameManager& manager = root.AddComponent<RingStackMiniGameManager>();
    manager.SetGameType(core::MiniGameTypes::RingStack);
    manager.SetLightAndShadowSettings(layouts.lighting);
    core::EasyTutorialHandler& tutorial = root.AddComponent<core::EasyTutorialHandler>();

    engine::GameObject& cameraObject = scene.CreateGameObject("RingStackCamera", &root.transform());
    cameraObject.transform().SetLocalPosition(look.cameraPosition);
    cameraObject.transform().SetLocalRotation(engine::Quat::Euler(look.cameraRotation));
    engine::Camera& camera = cameraObject.AddComponent<engine::Camera>();
    camera.SetFieldOfView(look.fieldOfView);
    // Where no geometry covers the view, the camera fills the picture with the background colour
    // set below.
    camera.SetClearFlags(engine::CameraClearFlags::SolidColor);
    camera.SetBackgroundColor(look.background);
    cameraObject.AddComponent<engine::CameraPhysicsRaycaster>();

    AddShape(scene, root.transform(), "Beach", engine::PrimitiveMesh::Plane, engine::Vector3{0},
             engine::Vector3{3, 1, 3}, look.groundColor);
    // The sea along the back of the beach, where the camera's view reaches the horizon.
    AddShape(scene, root.transform(), "Sea", engine::PrimitiveMesh::Plane, {0, 0.01f, 18},
             engine::Vector3{3, 1, 2.2f}, look.seaColor);
    // The layers are stacked at slightly different heights, the sand at 0, the sea at 0.01 and the
    // foam centred at 0.02, because surfaces at the same height would flicker through each other.
    AddShape(scene, root.transform(), "Foam", engine::PrimitiveMesh::Cube, {0, 0.02f, 7},
             engine::Vector3{30, 0.02f, 0.35f}, look.foamColor);

    std::vector<RingStackLevelHandler*> levels;
    for (size_t i = 0; i < layouts.levels.size(); ++i)
        levels.push_back(&BuildLevel(scene, root.transform(), manager, look, layouts.levels[i], i));
    // The levels keep the order of the layouts, so a level's index is the same in both lists. The
    // manager gets plain pointers to objects created through the scene.
    manager.SetUp(camera, tutorial, std::move(levels), look.tutorialHandSeconds);
    return root;
}

// The pointer must not be null, since the builder dereferences it without a check.
core::MiniGameTemplateRegistration RingStackTemplate(std::shared_ptr<const RingStackLayouts> layouts) {
    core::MiniGameTemplateRegistration registration;
    registration.type = core::MiniGameTypes::RingStack;
    registration.prefabName = std::string(kRingStackPrefabName);
    // The closure holds a share of the layouts, so they live as long as the builder or a copy of
    // it does. The return type is spelled out because a lambda would otherwise deduce a value and
    // try to copy the object.
    registration.builder = [layouts = std::move(layouts)](engine::Scene& scene,
                                                          engine::Transform* parent) -> engine::GameObject& {
        return BuildRingStack(scene, parent, *layouts);
    };
    return registration;
}

// The file is read once, in this call. Later builds use the layouts in memory, so a change to the
// file has no effect on a registration already made.
core::MiniGameTemplateRegistration RingStackTemplate() {
    return RingStackTemplate(
        std::make_shared<const RingStackLayouts>(RingStackLayouts::Load(RingStackLayouts::DefaultPath())));
}

}  // namespace tidepool::minigames::ring_stack
