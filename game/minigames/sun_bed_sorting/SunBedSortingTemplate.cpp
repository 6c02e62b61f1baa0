/*
 * Builds the sun bed game's object tree in code and wraps that builder in a registration for the
 * start-up scene. BuildSunBedSorting makes the root, camera, beach, canvas and beds, collects what
 * the controller needs in one Parts value and hands it over last. Small helpers in the unnamed
 * namespace make the pieces. No item is built along the way: the controller gets a function that
 * makes one on demand. Place numbers run on from bed to bed, and the place list, the object names
 * and the lookup of authored positions all share that numbering.
 */
#include "game/minigames/sun_bed_sorting/SunBedSortingTemplate.h"

#include <string>

#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/math/Mathf.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/core/StartupScene.h"
#include "game/minigames/sun_bed_sorting/InputContainer.h"
#include "game/minigames/sun_bed_sorting/ObjectPlace.h"
#include "game/minigames/sun_bed_sorting/ObjectPlaceControl.h"
#include "game/minigames/sun_bed_sorting/ObjectToSort.h"
#include "game/minigames/sun_bed_sorting/SunBedSortingController.h"
#include "game/minigames/sun_bed_sorting/SunBedSortingMiniGameManager.h"

namespace tidepool::minigames::sun_bed_sorting {
namespace {

using engine::Color;
using engine::GameObject;
using engine::PrimitiveMesh;
using engine::Vector3;

// Below the game's own UI and the bubbles' stage, so their buttons take the presses they cover.
constexpr int kCanvasSortingOrder = -10;
constexpr Color kStrapColor{0.97f, 0.97f, 0.93f, 1};

// Makes a child with a mesh, posed in the parent's frame, and returns its renderer so the caller
// can keep or change it, as BuildPlace does with the ghost. No collider is added here; whatever
// can be pressed gets its own trigger from the caller.
engine::MeshRenderer& Shape(engine::Scene& scene, engine::Transform& parent, std::string name,
                            PrimitiveMesh mesh, Vector3 localPosition, Vector3 localScale, Color color) {
    GameObject& go = scene.CreateGameObject(std::move(name), &parent);
    go.transform().SetLocalPosition(localPosition);
    go.transform().SetLocalScale(localScale);
    auto& renderer = go.AddComponent<engine::MeshRenderer>(mesh);
    renderer.SetColor(color);
    return renderer;
}

engine::Transform& Marker(engine::Scene& scene, engine::Transform& parent, std::string name,
                          Vector3 localPosition) {
    GameObject& go = scene.CreateGameObject(std::move(name), &parent);
    go.transform().SetLocalPosition(localPosition);
    return go.transform();
}

// The returned braces fill Materials by position, so red, green, blue and the two ghost entries
// must follow the order of its fields; two swapped entries would still compile.
SunBedSortingController::Materials MakeMaterials(const SunBedSortingLook& look) {
    const auto item = [&](ObjectToSortType type) {
        // The enum's value is the index into itemColors, so the two must keep the same order.
        return engine::Material{std::string(kObjectToSortTypeNames.Name(type)),
                                look.itemColors[static_cast<size_t>(type)]};
    };
    return {item(ObjectToSortType::Red),
            item(ObjectToSortType::Green),
            item(ObjectToSortType::Blue),
            {"GhostPlace", look.ghostPlaceColor},
            {"Ghost", look.ghostColor}};
}

// The item template: a kinematic body with the trigger that is pressed and that finds the places, and the
// model (lifted while dragged) whose pose the animator plays: a bag in the item's colour with a white strap.
ObjectToSort& BuildObjectToSort(engine::Scene& scene, engine::Transform& parent,
                                SunBedSortingController& controller, float size) {
    GameObject& root = scene.CreateGameObject("ObjectToSort", &parent);
    auto& body = root.AddComponent<engine::Rigidbody>();
    body.SetIsKinematic(true);
    body.SetUseGravity(false);
    // The box is raised by half its edge, so it stands on the root's origin: with size 0.4 it
    // spans y 0 to 0.4. It sits on the root, not on the model, so lifting the model alone leaves
    // it where it is.
    auto& trigger = root.AddComponent<engine::BoxCollider>(Vector3{size}, Vector3{0, size * 0.5f, 0});
    trigger.SetIsTrigger(true);

    engine::Transform& model = Marker(scene, root.transform(), "Model", Vector3{0});
    auto& animator = model.gameObject().AddComponent<engine::Animator>();
    animator.LoadController(kItemAnimatorController);
    engine::Transform& pose = Marker(scene, model, "Pose", Vector3{0});
    // White is only the colour at building time; the renderer is handed to ObjectToSort below.
    engine::MeshRenderer& bag = Shape(scene, pose, "Bag", PrimitiveMesh::Cube, {0, size * 0.35f, 0},
                                      {size * 0.9f, size * 0.7f, size * 0.6f}, Color::White());
    // With size 1 the bag fills y 0 to 0.7 and the strap 0.695 to 0.745, sunk slightly into the
    // top. Its depth of 0.62 against 0.6 leaves 0.01 showing at front and back, so no faces
    // coincide and flicker.
    Shape(scene, pose, "Strap", PrimitiveMesh::Cube, {0, size * 0.72f, 0},
          {size * 0.12f, size * 0.05f, size * 0.62f}, kStrapColor);
    return root.AddComponent<ObjectToSort>(controller, bag, model, animator);
}

// place counts across all beds, not within this one. The bed must already have its parent and its
// final pose, because the place is set in world space from them and a later move of the bed would
// carry it along.
ObjectPlace& BuildPlace(engine::Scene& scene, engine::Transform& bed, const SunBedSortingContent& content,
                        int place, const engine::Material& ghostMat) {
    const SunBedSortingLook& look = content.look;
    GameObject& placeObject = scene.CreateGameObject("Place_" + std::to_string(place), &bed);
    // The authored position is in the frame of the bed's parent, the game's root. Setting it as a
    // local position would apply the bed's own offset and yaw on top of it.
    placeObject.transform().SetPosition(bed.Parent()->TransformPoint(content.PlacePosition(place)));
    placeObject.transform().SetRotation(bed.Rotation());
    // Inside the box of an item resting here, so a press on that item finds the item first.
    auto& trigger = placeObject.AddComponent<engine::BoxCollider>(
        Vector3{look.placeTriggerSize}, Vector3{0, look.placeTriggerSize * 0.5f, 0});
    trigger.SetIsTrigger(true);
    engine::Transform& pivot = Marker(scene, placeObject.transform(), "Pivot", Vector3{0});
    // A slab 0.02 thick centred at 0.01, so it lies on the place's origin. It takes 80% of the
    // spacing: at 0.5 it is 0.4 long, which leaves a gap of 0.1 to the next ghost.
    engine::MeshRenderer& ghost =
        Shape(scene, placeObject.transform(), "Ghost", PrimitiveMesh::Cube, {0, 0.01f, 0},
              {look.placeSpacing * 0.8f, 0.02f, look.bedWidth * 0.8f}, look.ghostColor);
    ghost.SetMaterial(ghostMat);
    ghost.SetCastShadows(false);
    ghost.gameObject().SetActive(false);
    return placeObject.AddComponent<ObjectPlace>(pivot, ghost);
}

void BuildBeach(engine::Scene& scene, engine::Transform& root, const SunBedSortingLook& look) {
    Shape(scene, root, "Sand", PrimitiveMesh::Plane, Vector3{0}, {3, 1, 3}, look.sandColor);
    // The top face is at y 0, level with the sand, and the water runs from z 6 to z 22 (centre 14,
    // depth 16).
    Shape(scene, root, "Sea", PrimitiveMesh::Cube, {0, -0.05f, 14}, {40, 0.1f, 16}, look.seaColor);
    for (size_t i = 0; i < look.parasols.size(); ++i) {
        // The marker stands at the parasol's foot, so pole and canopy keep the same offsets
        // wherever the content puts it.
        engine::Transform& parasol = Marker(scene, root, "Parasol_" + std::to_string(i), look.parasols[i]);
        Shape(scene, parasol, "Pole", PrimitiveMesh::Cylinder, {0, 1, 0}, {0.08f, 1, 0.08f},
              look.parasolPoleColor);
        Shape(scene, parasol, "Canopy", PrimitiveMesh::Sphere, {0, 2, 0}, {1.6f, 0.35f, 1.6f},
              look.parasolColor);
    }
}

engine::Canvas& BuildInputContainer(engine::Scene& scene, engine::Transform& root, engine::Camera& camera,
                                    PositionSetType positionSetType) {
    GameObject& canvasObject = scene.CreateGameObject("Canvas", &root);
    canvasObject.SetLayer(engine::Layers::kUI);
    auto& canvas = canvasObject.AddComponent<engine::Canvas>();
    canvas.SetSortingOrder(kCanvasSortingOrder);
    GameObject& container = scene.CreateGameObject("InputContainer", &canvasObject.transform());
    container.SetLayer(engine::Layers::kUI);
    auto& rect = engine::RectTransform::Of(container);
    // Anchored to opposite corners with no extra size, the container follows the canvas's size at
    // any screen shape.
    rect.SetAnchors({0, 0}, {1, 1});
    rect.SetSizeDelta({0, 0});
    // Invisible, but a raycast target over the whole screen.
    container.AddComponent<engine::Image>().SetColor(Color::Clear());
    container.AddComponent<InputContainer>(camera, positionSetType);
    return canvas;
}

}  // namespace

engine::GameObject& BuildSunBedSorting(engine::Scene& scene, engine::Transform* parent,
                                       std::shared_ptr<const SunBedSortingContent> contentRef) {
    const SunBedSortingContent& content = *contentRef;
    const SunBedSortingLook& look = content.look;
    GameObject& root = scene.CreateGameObject(std::string(kSunBedSortingPrefabName), parent);
    auto& manager = root.AddComponent<SunBedSortingMiniGameManager>();
    manager.SetGameType(core::MiniGameTypes::SunBedSorting);
    manager.SetLightAndShadowSettings(content.lighting);
    // Added before the beds because every ObjectPlaceControl takes a reference to it, though its
    // own parts arrive only in SetUp at the end.
    auto& controller = root.AddComponent<SunBedSortingController>();

    GameObject& cameraObject = scene.CreateGameObject("SunBedSortingCamera", &root.transform());
    cameraObject.transform().SetLocalPosition(look.cameraPosition);
    cameraObject.transform().SetLocalRotation(engine::Quat::Euler(look.cameraRotation));
    auto& camera = cameraObject.AddComponent<engine::Camera>();
    camera.SetFieldOfView(look.fieldOfView);
    camera.SetClearFlags(engine::CameraClearFlags::SolidColor);
    camera.SetBackgroundColor(look.background);

    BuildBeach(scene, root.transform(), look);

    SunBedSortingController::Parts parts;
    parts.miniGameCamera = &camera;
    parts.miniGameCanvas = &BuildInputContainer(scene, root.transform(), camera, content.positionSetType);
    // Needed before the loop below, which gives each place its ghost material from here.
    parts.materials = MakeMaterials(look);
    // Not reset between beds: with two beds of three places, the first gets 0 to 2 and the second
    // 3 to 5. A place's number is therefore also its index in parts.objectPlaces.
    int place = 0;
    for (size_t b = 0; b < content.beds.size(); ++b) {
        const SunBedLayout& layout = content.beds[b];
        GameObject& bed = scene.CreateGameObject("SunBed_" + std::to_string(b), &root.transform());
        bed.transform().SetLocalPosition(layout.position);
        bed.transform().SetLocalRotation(engine::Quat::Euler(0, layout.yaw, 0));
        // One spacing per place plus 0.1 at either end: three places at 0.5 give 1.7. The cushion
        // is 0.1 shorter, so the frame shows 0.05 on each side.
        const float length = look.placeSpacing * static_cast<float>(layout.places) + 0.2f;
        // Frame and cushion stack without overlap: the frame fills 0 to 0.8 of bedHeight and the
        // cushion 0.8 to 1, so the surface lies exactly at bedHeight.
        Shape(scene, bed.transform(), "Frame", PrimitiveMesh::Cube, {0, look.bedHeight * 0.4f, 0},
              {length, look.bedHeight * 0.8f, look.bedWidth}, look.bedFrameColor);
        Shape(scene, bed.transform(), "Cushion", PrimitiveMesh::Cube, {0, look.bedHeight * 0.9f, 0},
              {length - 0.1f, look.bedHeight * 0.2f, look.bedWidth - 0.1f}, look.bedCushionColor);
        std::vector<ObjectPlace*> places;
        for (int k = 0; k < layout.places; ++k, ++place)
            places.push_back(&BuildPlace(scene, bed.transform(), content, place, parts.materials.ghostMat));
        // Copied into the flat list first, since the next line moves the vector away and would
        // leave nothing to copy.
        parts.objectPlaces.insert(parts.objectPlaces.end(), places.begin(), places.end());
        parts.groups.push_back(&bed.AddComponent<ObjectPlaceControl>(controller, std::move(places)));
    }

    parts.levels = content.levels;
    parts.objectToSortsParent = &Marker(scene, root.transform(), "ObjectToSorts", Vector3{0});
    parts.objectToSortRotation = &Marker(scene, root.transform(), "ObjectToSortRotation", Vector3{0});
    // Captures the size by value, not the content, so the function stays usable after this builder
    // has returned and let go of its share of the content.
    parts.objectToSortPrefab = [size = look.itemSize](engine::Scene& s, engine::Transform& itemsParent,
                                                      SunBedSortingController& owner) -> ObjectToSort& {
        return BuildObjectToSort(s, itemsParent, owner, size);
    };
    // Comes last because parts is moved from here and must already hold every place and group.
    controller.SetUp(std::move(parts));
    return root;
}

core::MiniGameTemplateRegistration SunBedSortingTemplate(
    std::shared_ptr<const SunBedSortingContent> content) {
    core::MiniGameTemplateRegistration registration;
    registration.type = core::MiniGameTypes::SunBedSorting;
    registration.prefabName = std::string(kSunBedSortingPrefabName);
    // The closure owns a share of the content, so it lives as long as the registration can build,
    // and repeated builds read the same loaded data.
    registration.builder = [content = std::move(content)](engine::Scene& scene,
                                                          engine::Transform* parent) -> engine::GameObject& {
        return BuildSunBedSorting(scene, parent, content);
    };
    return registration;
}

core::MiniGameTemplateRegistration SunBedSortingTemplate() {
    return SunBedSortingTemplate(std::make_shared<const SunBedSortingContent>(
        SunBedSortingContent::Load(SunBedSortingContent::DefaultPath())));
}

}  // namespace tidepool::minigames::sun_bed_sorting
