/*
 * Assembles the chest room from its JSON files and hands the finished pieces to the manager in one
 * Parts. Everything hangs under one root that is switched off first and that Open later switches
 * on. Camera, sun, floor, places, chests, keys and buttons are made in turn; the camera's angles
 * are reused to turn labels and keys towards it, so it is read first. The counts of keys, chests
 * and places are checked against each other, because the manager's rules depend on them.
 */
#include <memory>
#include <string>
#include <vector>

#include "engine/animation/Animator.h"
#include "engine/assets/Assets.h"
#include "engine/assets/JsonField.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CameraPhysicsRaycaster.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/TextMesh.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "game/core/AnimEventTriggerDetector.h"
#include "game/meta/RewardShapes.h"
#include "game/meta/chest_room/ChestBehaviour.h"
#include "game/meta/chest_room/ChestOpeningMetaMiniGameManager.h"
#include "game/meta/chest_room/KeyBehaviour.h"
#include "game/meta/chest_room/RewardedChestBehaviour.h"
#include "game/ui/UILayout.h"

namespace tidepool::meta::chest_room {
namespace {

using engine::Color;
using engine::GameObject;
using engine::PrimitiveMesh;
using engine::Vector3;

// Starts empty; a chest's label gets its text from SetMoneyAmount, the badge from the caller.
// localEuler is the camera's own angles, which works as long as the parents up to the root are not
// turned.
engine::TextMesh& Label(engine::Scene& scene, engine::Transform& parent, const char* name,
                        Vector3 localPosition, Vector3 localEuler, float characterSize, Color color) {
    GameObject& go = scene.CreateGameObject(name, &parent);
    go.transform().SetLocalPosition(localPosition);
    go.transform().SetLocalEulerAngles(localEuler);
    auto& text = go.AddComponent<engine::TextMesh>();
    text.SetText("");
    text.SetAnchor(engine::TextMesh::Anchor::MiddleCenter);
    text.SetAlignment(engine::TextMesh::Alignment::Center);
    text.SetCharacterSize(characterSize);
    text.SetColor(color);
    return text;
}

// A chest: a box with bands, a lid on a hinge along its top back edge ("LidHinge", which the opening
// animation turns) and the money label inside ("MoneyText", which it grows), all facing the room's camera.
template <class Chest>
Chest& BuildChest(engine::Scene& scene, engine::Transform& parent, const std::string& name,
                  const engine::JsonField& field, Color color, Vector3 cameraEuler) {
    const Vector3 size = field["size"].AsVector3();
    GameObject& go = scene.CreateGameObject(name, &parent);
    // Starts at the ground and reaches 1.4 times the chest's height: at height 1 it is centred at
    // 0.7 and spans 0 to 1.4, so taps a little above the closed lid count too.
    go.AddComponent<engine::BoxCollider>(Vector3{size.x, size.y * 1.4f, size.z},
                                         Vector3{0, size.y * 0.7f, 0});
    const Color band = field["bandColor"].AsColor();
    const float bodyHeight = size.y * 0.7f;
    Shape(scene, go.transform(), "Body", PrimitiveMesh::Cube, {0, bodyHeight / 2, 0},
          {size.x, bodyHeight, size.z}, color);
    // Slightly taller and deeper than the body, so that its faces stand out instead of flickering
    // in the same plane.
    Shape(scene, go.transform(), "Band", PrimitiveMesh::Cube, {0, bodyHeight / 2, 0},
          {size.x * 0.12f, bodyHeight * 1.02f, size.z * 1.02f}, band);
    GameObject& hinge = scene.CreateGameObject("LidHinge", &go.transform());
    hinge.transform().SetLocalPosition({0, bodyHeight, size.z / 2});
    const float lidHeight = size.y - bodyHeight;
    // The hinge is at the back edge, so the lid is moved half a depth towards the front to lie
    // centred over the body; turning the hinge then swings it about that edge.
    Shape(scene, hinge.transform(), "Lid", PrimitiveMesh::Cube, {0, lidHeight / 2, -size.z / 2},
          {size.x * 1.04f, lidHeight, size.z * 1.04f}, color);
    // At depth 1 the lock's centre is at 0.5 - 1.04 = -0.54 from the chest's middle. It is 0.08
    // deep and the lid's front is at -0.52, so 0.06 of it sticks out.
    Shape(scene, hinge.transform(), "Lock", PrimitiveMesh::Cube, {0, 0, -size.z * 1.04f},
          {size.x * 0.16f, lidHeight * 1.2f, size.z * 0.08f}, band);
    engine::TextMesh& money = Label(scene, go.transform(), "MoneyText", {0, size.y * 1.6f, 0}, cameraEuler,
                                    0.16f, field["moneyColor"].AsColor());
    engine::Animator& animator = go.AddComponent<engine::Animator>();
    // The controller has to react to the trigger "Open" and send the event "Opened", which the
    // base class uses to open and pay out.
    animator.LoadController(field["animator"].AsString());
    // With the game clock stopped, an animator on scaled time would stand still and "Opened" would
    // not come.
    animator.SetUpdateMode(engine::AnimatorUpdateMode::UnscaledTime);
    auto& relay = go.AddComponent<core::AnimEventTriggerDetector>();
    Chest& chest = go.AddComponent<Chest>();
    chest.SetParts({&money, &animator, &relay});
    return chest;
}

core::LightAndShadowSettings Lighting(const engine::JsonField& field, engine::Light& sun) {
    core::LightAndShadowSettings lighting = core::LightAndShadowSettings::FromJson(field);
    lighting.customSun = engine::Ref<engine::Light>(sun);
    return lighting;
}

}  // namespace

ChestOpeningMetaMiniGameManager& ChestOpeningMetaMiniGameManager::Build(engine::World& world) {
    const engine::JsonField room = engine::LoadJsonFile(engine::Assets::Path("meta/chest_room.json"));
    engine::Scene& scene = world.CreateScene("ChestRoom");
    GameObject& root = scene.CreateGameObject("ChestRoom");
    root.SetActive(false);
    root.transform().SetPosition(room["position"].AsVector3());
    engine::Transform& t = root.transform();

    const engine::JsonField cameraField = room["camera"];
    const Vector3 cameraEuler = cameraField["localEulerAngles"].AsVector3();
    GameObject& cameraObject = scene.CreateGameObject("ChestRoomCamera", &t);
    cameraObject.transform().SetLocalPosition(cameraField["localPosition"].AsVector3());
    cameraObject.transform().SetLocalEulerAngles(cameraEuler);
    auto& camera = cameraObject.AddComponent<engine::Camera>();
    camera.SetFieldOfView(cameraField["fieldOfView"].AsFloat());
    camera.SetDepth(cameraField["depth"].AsFloat());
    camera.SetBackgroundColor(cameraField["backgroundColor"].AsColor());
    // All layer bits but the UI one, the layer given to the canvas below, so this camera does not
    // draw the buttons.
    camera.SetCullingMask(engine::Layers::kEverything & ~(1u << engine::Layers::kUI));
    // Needed for taps to reach the chests' box colliders as pointer clicks.
    cameraObject.AddComponent<engine::CameraPhysicsRaycaster>();

    const engine::JsonField sunField = room["sun"];
    GameObject& sunObject = scene.CreateGameObject("ChestRoomSun", &t);
    sunObject.transform().SetLocalEulerAngles(sunField["localEulerAngles"].AsVector3());
    auto& sun = sunObject.AddComponent<engine::Light>();
    sun.SetColor(sunField["color"].AsColor());
    sun.SetIntensity(sunField["intensity"].AsFloat());
    sun.SetShadows(engine::LightShadows::Soft);

    Shape(scene, t, "Floor", PrimitiveMesh::Cube, {0, -0.1f, 0}, room["floor"]["size"].AsVector3(),
          room["floor"]["color"].AsColor());
    Shape(scene, t, "Rug", PrimitiveMesh::Cube, {0, 0.02f, 0.3f}, room["rug"]["size"].AsVector3(),
          room["rug"]["color"].AsColor());

    Parts parts;
    parts.camera = &camera;
    parts.lighting = Lighting(room["lighting"], sun);
    const std::vector<engine::JsonField> places = room["chestParents"].Items();
    for (size_t i = 0; i < places.size(); ++i) {
        GameObject& place = scene.CreateGameObject("ChestPlace" + std::to_string(i), &t);
        place.transform().SetLocalPosition(places[i].AsVector3());
        parts.chestParents.push_back(&place.transform());
    }
    const engine::JsonField chestField = room["chest"];
    const int normalChests = room["normalChestCount"].AsInt();
    // The root is only a first parent; FillRandom moves the chests onto the places at each
    // opening.
    for (int i = 0; i < normalChests; ++i)
        parts.chests.push_back(&BuildChest<ChestBehaviour>(scene, t, "Chest" + std::to_string(i), chestField,
                                                           chestField["normalColor"].AsColor(), cameraEuler));
    RewardedChestBehaviour& rewarded = BuildChest<RewardedChestBehaviour>(
        scene, t, "RewardedChest", chestField, chestField["rewardedColor"].AsColor(), cameraEuler);
    const Vector3 chestSize = chestField["size"].AsVector3();
    // In front of the body: at depth 1 the badge is at -0.6, the body's face at -0.5.
    Label(scene, rewarded.transform(), "Badge", {0, chestSize.y * 0.4f, -chestSize.z * 0.6f}, cameraEuler,
          0.12f, room["rewardedBadge"]["color"].AsColor())
        .SetText(room["rewardedBadge"]["text"].AsString());
    parts.chests.push_back(&rewarded);
    // FillRandom stops when it runs out of chests, which would leave places empty. Spare chests
    // are fine: they sit out an opening.
    if (places.size() > parts.chests.size()) room["chestParents"].Fail("more places than chests");

    const engine::JsonField keysField = room["keys"];
    const std::vector<engine::JsonField> keyPlaces = keysField["positions"].Items();
    // One key per position, so the list sets how many keys an opening gives; its order is the
    // order they are spent in.
    for (size_t i = 0; i < keyPlaces.size(); ++i) {
        GameObject& keyObject = scene.CreateGameObject("Key" + std::to_string(i), &t);
        keyObject.transform().SetLocalPosition(keyPlaces[i].AsVector3());
        keyObject.transform().SetLocalEulerAngles(cameraEuler);
        BuildKeyShape(scene, keyObject.transform(), "Shape", keysField["size"].AsFloat(),
                      keysField["color"].AsColor());
        engine::Animator& animator = keyObject.AddComponent<engine::Animator>();
        animator.LoadController(keysField["animator"].AsString());
        animator.SetUpdateMode(engine::AnimatorUpdateMode::UnscaledTime);
        KeyBehaviour& key = keyObject.AddComponent<KeyBehaviour>();
        key.SetAnimator(&animator);
        parts.keyBehaviours.push_back(&key);
    }
    // The three keys and the three bonus keys each open a normal chest on a place, whatever place the
    // rewarded chest is drawn for: with fewer, keys would be left over and the room could not be left.
    const size_t keysToSpend = 2 * parts.keyBehaviours.size();
    // Three keys make keysToSpend 6: at least 6 normal chests and 7 places, since one place may go
    // to the rewarded chest.
    if (static_cast<size_t>(normalChests) < keysToSpend)
        room["normalChestCount"].Fail("needs a normal chest for every key and every bonus key");
    if (places.size() < keysToSpend + 1)
        room["chestParents"].Fail(
            "needs a place for a normal chest for every key and bonus key, and one more");

    // The buttons sit over the game's own UI, scaled as it is.
    const ui::UILayout uiRoot("ui/ui_root.json");
    const ui::UILayout layout("meta/chest_room_ui.json");
    GameObject& canvasObject = scene.CreateGameObject("ChestRoomCanvas", &t);
    canvasObject.SetLayer(engine::Layers::kUI);
    auto& canvas = canvasObject.AddComponent<engine::Canvas>();
    canvas.SetScaleMode(engine::Canvas::ScaleMode::ScaleWithScreenSize);
    // Resolution and match come from the game's root UI file and only the sorting order from the
    // room's own, so a change to the root file rescales these buttons as well.
    canvas.SetReferenceResolution(uiRoot.Root()["referenceResolution"].AsVector2());
    canvas.SetMatchWidthOrHeight(uiRoot.Root()["matchWidthOrHeight"].AsFloat());
    canvas.SetSortingOrder(layout.Root()["sortingOrder"].AsInt());
    GameObject& buttons = layout.Build(scene, &canvasObject.transform());
    // Found by name, so the layout file has to keep both names.
    parts.watchRewardedButton = &layout.Part<engine::Button>(buttons, "WatchRewardedButton");
    parts.noThanksButton = &layout.Part<engine::Button>(buttons, "NoThanksButton");

    auto& manager = root.AddComponent<ChestOpeningMetaMiniGameManager>();
    // Awake subscribes to the buttons, so the manager needs its parts before the root is first
    // switched on.
    manager.SetParts(parts);
    return manager;
}

}  // namespace tidepool::meta::chest_room
