/*
 * Builds the bubble stage from JSON and measures the rectangle its camera sees. Build creates the
 * camera, then the parent of the overlays, then the money bubble, key bubble and key slots under
 * it, and last the handler that refers to the camera and the parent. Initialize must follow before
 * a bubble floats, because it fills the two static corners from which
 * Floating3DItemOverlayUIElement draws its targets. Those corners are shared by the whole program,
 * so the code expects one stage at a time.
 */
#include "game/ui/overlays/Floating3DItemOverlayUIsHandler.h"

#include "engine/animation/Animator.h"
#include "engine/assets/Assets.h"
#include "engine/assets/JsonField.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/physics/CameraPhysicsRaycaster.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/TextMesh.h"
#include "engine/tween/AnimationCurve.h"
#include "game/core/AnimEventTriggerDetector.h"
#include "game/meta/RewardShapes.h"
#include "game/ui/overlays/Floating3DRewardedKeyBubbleOverlayUI.h"
#include "game/ui/overlays/Floating3DRewardedKeyBubbleUIElement.h"
#include "game/ui/overlays/Floating3DRewardedMoneyBubbleOverlayUI.h"
#include "game/ui/overlays/Floating3DRewardedMoneyBubbleUIElement.h"
#include "game/ui/overlays/KeySlotsRect3DOverlayUI.h"

namespace tidepool::ui {
namespace {

using engine::GameObject;
using engine::PrimitiveMesh;
using engine::Vector3;

// A closed overlay's object: inactive before anything is added, so nothing in it wakes until it opens.
GameObject& OverlayObject(engine::Scene& scene, engine::Transform& parent, const char* name) {
    GameObject& go = scene.CreateGameObject(name, &parent);
    go.SetActive(false);
    return go;
}

// The bubble's object: its collider (for taps and the border inset), its animator on unscaled time (the
// bubbles move while the game is paused) and the see-through sphere the animations squash ("Visual").
GameObject& BubbleObject(engine::Scene& scene, GameObject& overlay, const char* name,
                         const engine::JsonField& field) {
    GameObject& bubble = scene.CreateGameObject(name, &overlay.transform());
    const float radius = field["radius"].AsFloat();
    bubble.AddComponent<engine::SphereCollider>(radius);
    engine::Animator& animator = bubble.AddComponent<engine::Animator>();
    animator.LoadController(field["animator"].AsString());
    animator.SetUpdateMode(engine::AnimatorUpdateMode::UnscaledTime);
    GameObject& visual = scene.CreateGameObject("Visual", &bubble.transform());
    // Sized to the collider's diameter, so what is seen is what can be tapped: radius 0.6 gives
    // 1.2. As a child of its own, the sphere can be squashed by an animation without changing the
    // collider's scale, which EdgeInset reads.
    meta::Shape(scene, visual.transform(), "Sphere", PrimitiveMesh::Sphere, Vector3{0}, Vector3{2 * radius},
                field["bubbleColor"].AsColor());
    return bubble;
}

// Needs a bubble made by BubbleObject, which has already put the sphere collider on it.
void SetUpFloating(Floating3DItemOverlayUIElement& element, GameObject& bubble,
                   const engine::JsonField& field, const engine::AnimationCurve& curve) {
    element.SetFloating(bubble.GetComponent<engine::SphereCollider>(), field["speed"].AsFloat(), curve,
                        field["onlyBounceFromEdges"].AsBool());
}

void BuildMoneyBubble(engine::Scene& scene, engine::Transform& parent, const engine::JsonField& field,
                      const engine::AnimationCurve& curve) {
    GameObject& overlayObject = OverlayObject(scene, parent, "MoneyBubbleOverlay");
    auto& overlay = overlayObject.AddComponent<Floating3DRewardedMoneyBubbleOverlayUI>();
    GameObject& bubble = BubbleObject(scene, overlayObject, "MoneyBubble", field);
    auto& relay = bubble.AddComponent<core::AnimEventTriggerDetector>();
    // Dereferenced without a check because BubbleObject has just created this child; the name must
    // stay the same in both places.
    engine::Transform& visual = *bubble.transform().Find("Visual");
    const float radius = field["radius"].AsFloat();
    // Sizes and offsets in this bubble are fractions of the radius, so one JSON value scales the
    // artwork together. Smaller z is nearer the camera. With radius 0.5 the coin is 0.55 wide and
    // 0.04 thick, and the 90 degree turn about x points its flat side at the camera.
    meta::Shape(scene, visual, "Coin", PrimitiveMesh::Cylinder, {0, 0.1f * radius, -0.1f * radius},
                {1.1f * radius, 0.08f * radius, 1.1f * radius}, field["coinColor"].AsColor(), {90, 0, 0});
    // A darker inner disc in front makes the gold read as a coin, not a yellow blot.
    meta::Shape(scene, visual, "CoinFace", PrimitiveMesh::Cylinder, {0, 0.1f * radius, -0.2f * radius},
                {0.75f * radius, 0.01f * radius, 0.75f * radius}, field["coinInnerColor"].AsColor(),
                {90, 0, 0});
    // The amount on a dark strip, so that it reads over any mini-game's colours.
    meta::Shape(scene, visual, "LabelBack", PrimitiveMesh::Quad, {0, -0.55f * radius, -1.0f * radius},
                {0.95f * radius, 0.32f * radius, 1}, field["labelBackColor"].AsColor());
    GameObject& label = scene.CreateGameObject("Label", &visual);
    // A little nearer the camera than the strip, so the two do not overlap in depth: with radius
    // 0.5 the strip is at z -0.5 and the text at -0.525.
    label.transform().SetLocalPosition({0, -0.55f * radius, -1.05f * radius});
    auto& text = label.AddComponent<engine::TextMesh>();
    text.SetText(field["label"].AsString());
    text.SetAnchor(engine::TextMesh::Anchor::MiddleCenter);
    text.SetAlignment(engine::TextMesh::Alignment::Center);
    text.SetCharacterSize(0.08f);
    text.SetColor(field["labelColor"].AsColor());
    // The overlay object is still inactive, so the element does not wake here. Its floating values
    // and parts have to be set before the first opening, when it starts to use them.
    auto& element = bubble.AddComponent<Floating3DRewardedMoneyBubbleUIElement>();
    SetUpFloating(element, bubble, field, curve);
    element.SetParts(bubble.GetComponent<engine::Animator>(), &relay);
    overlay.SetElement(&element);
}

void BuildKeyBubble(engine::Scene& scene, engine::Transform& parent, const engine::JsonField& field,
                    const engine::AnimationCurve& curve) {
    GameObject& overlayObject = OverlayObject(scene, parent, "KeyBubbleOverlay");
    auto& overlay = overlayObject.AddComponent<Floating3DRewardedKeyBubbleOverlayUI>();
    GameObject& bubble = BubbleObject(scene, overlayObject, "KeyBubble", field);
    // Hangs under Visual, so the key follows whatever the animations do to the sphere around it.
    GameObject& key = meta::BuildKeyShape(scene, *bubble.transform().Find("Visual"), "Key",
                                          field["keySize"].AsFloat(), field["keyColor"].AsColor());
    auto& element = bubble.AddComponent<Floating3DRewardedKeyBubbleUIElement>();
    SetUpFloating(element, bubble, field, curve);
    // The same collider that gives the border inset is handed over as the list of tap colliders,
    // which the element switches off on a pop and on again at a reset.
    element.SetParts(&key, bubble.GetComponent<engine::Animator>(),
                     {bubble.GetComponent<engine::SphereCollider>()});
    overlay.SetElement(&element);
}

void BuildKeySlots(engine::Scene& scene, engine::Transform& parent, const engine::JsonField& field) {
    GameObject& overlayObject = OverlayObject(scene, parent, "KeySlotsOverlay");
    auto& overlay = overlayObject.AddComponent<KeySlotsRect3DOverlayUI>();
    const float keySize = field["keySize"].AsFloat();
    const float slotSize = field["slotSize"].AsFloat();
    const engine::Color keyColor = field["keyColor"].AsColor();
    const std::vector<engine::JsonField> slotFields = field["slots"].Items();
    // Checked before the loop below, which indexes the JSON list up to the fixed slot count. The
    // message spells out the number, so it has to change together with kSlotCount.
    if (slotFields.size() != KeySlotsRect3DOverlayUI::kSlotCount)
        field["slots"].Fail("needs exactly 3 slots");
    std::array<KeySlotRect3DOverlayUIElement*, KeySlotsRect3DOverlayUI::kSlotCount> slots{};
    for (size_t i = 0; i < slots.size(); ++i) {
        const engine::JsonField& slotField = slotFields[i];
        GameObject& slotObject =
            scene.CreateGameObject("KeySlot" + std::to_string(i), &overlayObject.transform());
        auto& slot = slotObject.AddComponent<KeySlotRect3DOverlayUIElement>();
        // Anchor, pivot and rect are only stored on the slot here; the slot object itself is not
        // moved by this function.
        slot.Anchor = slotField["anchor"].AsVector2();
        slot.Pivot = slotField["pivot"].AsVector2();
        const std::vector<float> rect = slotField["rect"].AsFloatList();
        // Guards the four indexed reads that follow.
        if (rect.size() != 4) slotField["rect"].Fail("needs [x, y, width, height]");
        slot.RectTransform = {rect[0], rect[1], rect[2], rect[3]};
        // Behind the key, facing the camera: a light rim round a dark frame, and the faint outline of the
        // key that belongs there, hidden behind the key once it is won.
        meta::Shape(scene, slotObject.transform(), "Rim", PrimitiveMesh::Quad, {0, 0, 0.22f},
                    Vector3{slotSize * 1.1f}, field["rimColor"].AsColor());
        // Nearer than the rim by 0.02 and smaller, so the rim shows as a border: with slotSize 1
        // the rim is 1.1 wide and leaves 0.05 on each side.
        meta::Shape(scene, slotObject.transform(), "Frame", PrimitiveMesh::Quad, {0, 0, 0.2f},
                    Vector3{slotSize}, field["frameColor"].AsColor());
        // At z 0.1 the outline lies between the frame at 0.2 and the active key at 0, which is why
        // the active key covers it once shown.
        meta::BuildKeyShape(scene, slotObject.transform(), "EmptyKey", keySize,
                            field["emptyKeyColor"].AsColor())
            .transform()
            .SetLocalPosition({0, 0, 0.1f});
        GameObject& activeKey =
            meta::BuildKeyShape(scene, slotObject.transform(), "ActiveKey", keySize, keyColor);
        // Every slot starts out empty, showing just the outline.
        activeKey.SetActive(false);
        slot.SetActiveKey(&activeKey);
        slots[i] = &slot;
    }
    // One key serves all the slots, so it belongs to the overlay and not to a slot. It shares size
    // and colour with the active keys, so that one can take the other's place without a visible
    // change.
    GameObject& movingKey =
        meta::BuildKeyShape(scene, overlayObject.transform(), "MovingKey", keySize, keyColor);
    movingKey.SetActive(false);
    overlay.SetParts(&movingKey, slots);
}

}  // namespace

// The result is not ready for floating yet: the corners are measured by a separate Initialize
// call.
Floating3DItemOverlayUIsHandler& Floating3DItemOverlayUIsHandler::Build(engine::Scene& scene) {
    const engine::JsonField root = engine::LoadJsonFile(engine::Assets::Path("ui/floating_overlays.json"));
    const engine::JsonField stage = root["stage"];
    GameObject& stageObject = scene.CreateGameObject("Floating3DItemOverlays");
    stageObject.transform().SetPosition(stage["position"].AsVector3());

    GameObject& cameraObject = scene.CreateGameObject("BubbleCamera", &stageObject.transform());
    auto& camera = cameraObject.AddComponent<engine::Camera>();
    camera.SetFieldOfView(stage["fieldOfView"].AsFloat());
    camera.SetNearClipPlane(stage["nearClipPlane"].AsFloat());
    camera.SetFarClipPlane(stage["farClipPlane"].AsFloat());
    camera.SetDepth(stage["cameraDepth"].AsFloat());
    // Drawn over the mini-game's picture; the screen UI is the canvas's, not this camera's.
    camera.SetClearFlags(engine::CameraClearFlags::Depth);
    // Clears just the UI layer's bit, so UI objects are not drawn a second time by this camera.
    camera.SetCullingMask(engine::Layers::kEverything & ~(1u << engine::Layers::kUI));
    // Lets presses reach the colliders this camera sees; the bubbles get their OnPointerDown this
    // way.
    cameraObject.AddComponent<engine::CameraPhysicsRaycaster>();

    GameObject& overlays = scene.CreateGameObject("Overlays", &stageObject.transform());
    // Straight ahead of the camera, which stays at the stage's own origin. Initialize relies on
    // this when it takes a plain distance as the depth.
    overlays.transform().SetLocalPosition({0, 0, stage["overlaysDistance"].AsFloat()});
    // Parsed once and given to both bubbles, so they share the same easing.
    const engine::AnimationCurve curve = engine::AnimationCurve::FromJson(root["movementCurve"]);
    BuildMoneyBubble(scene, overlays.transform(), root["moneyBubble"], curve);
    BuildKeyBubble(scene, overlays.transform(), root["keyBubble"], curve);
    BuildKeySlots(scene, overlays.transform(), root["keySlots"]);

    auto& handler = stageObject.AddComponent<Floating3DItemOverlayUIsHandler>();
    handler.SetParts(&camera, &overlays.transform());
    return handler;
}

void Floating3DItemOverlayUIsHandler::SetParts(engine::Camera* camera, engine::Transform* overlaysParent) {
    _camera = engine::Ref<engine::Camera>(camera);
    _overlaysParent = engine::Ref<engine::Transform>(overlaysParent);
}

void Floating3DItemOverlayUIsHandler::Initialize() {
    const engine::Camera* camera = _camera.get();
    const engine::Transform* parent = _overlaysParent.get();
    // With a part missing the corners keep their previous values, zero at first.
    if (!camera || !parent) return;
    // Distance equals view depth only while the parent lies on the camera's axis: a parent at (0,
    // 0, 10) gives 10, but one offset to (3, 0, 4) would give 5 instead of 4 and too large a
    // rectangle.
    const float depth = engine::Vec3::Distance(camera->transform().Position(), parent->Position());
    // Viewport (0, 1) is the top left and (1, 0) the bottom right. The corners are measured once
    // per call, so a later change of the camera's view or aspect does not reach them until
    // Initialize runs again.
    _viewportTopLeft = camera->ViewportToWorldPoint(engine::Vector3(0, 1, depth));
    _viewportBottomRight = camera->ViewportToWorldPoint(engine::Vector3(1, 0, depth));
}

void Floating3DItemOverlayUIsHandler::OnDestroy() {
    // The corners are static and outlive this object, so they are cleared to keep a later stage
    // from starting with the old rectangle.
    _viewportTopLeft = engine::Vector3(0);
    _viewportBottomRight = engine::Vector3(0);
}

}  // namespace tidepool::ui
