/*
 * Assembles the duel's object tree from primitive meshes and canvas rectangles and wires it to the
 * components that run it. Small helpers make single objects; larger builders combine them and hand
 * back the animators that the game code will drive. Meshes whose colour depends on the variant are
 * registered with the arena under a Role as they are made. Circle and bar sizes are sampled from
 * loaded animator tracks, so a controller has to be loaded before its shapes are drawn. Build adds
 * the components first, then makes the scenery, camera and canvas, and passes the collected
 * pointers to the components last.
 */
#include "game/minigames/chicken_fight/ChickenFightPrefab.h"

#include <cmath>
#include <string>
#include <vector>

#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Scene.h"
#include "engine/math/Mathf.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/TextMesh.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/core/AnimEventTriggerDetector.h"
#include "game/core/EasyTutorialHandler.h"
#include "game/core/InputEventHandler.h"
#include "game/minigames/chicken_fight/CharactersAnimationsHandler.h"
#include "game/minigames/chicken_fight/ChickenFightArena.h"
#include "game/minigames/chicken_fight/ChickenFightMiniGameManager.h"
#include "game/minigames/chicken_fight/ChickenFightTiming.h"
#include "game/minigames/chicken_fight/GameStatesHandler.h"
#include "game/minigames/chicken_fight/UIHandler.h"

namespace tidepool::minigames::chicken_fight {
namespace {

using engine::Color;
using engine::GameObject;
using engine::MeshRenderer;
using engine::PrimitiveMesh;
using engine::Scene;
using engine::Transform;
using engine::Vector2;
using engine::Vector3;
using Role = ChickenFightArena::Role;

// Colours that are the same in every arena.
constexpr Color kBeak{1.f, 0.62f, 0.1f, 1};
constexpr Color kComb{0.9f, 0.1f, 0.12f, 1};
constexpr Color kEye{0.05f, 0.05f, 0.07f, 1};
constexpr Color kSea{0.12f, 0.55f, 0.82f, 1};
constexpr Color kTrunk{0.55f, 0.38f, 0.2f, 1};
constexpr Color kLeaves{0.2f, 0.62f, 0.25f, 1};
constexpr Color kBead{1.f, 1.f, 1.f, 1};
// Partly see-through, so the pulse disc lying behind it still shows while it grows.
constexpr Color kWindow{0.3f, 1.f, 0.45f, 0.55f};
constexpr Color kBackdrop{0.04f, 0.07f, 0.16f, 0.6f};
constexpr Color kAttackPulse{1.f, 0.48f, 0.12f, 1};
constexpr Color kDefencePulse{0.2f, 0.62f, 1.f, 1};
constexpr Color kHeart{0.93f, 0.16f, 0.24f, 1};
constexpr Color kHeartSlot{0.2f, 0.2f, 0.25f, 0.8f};
constexpr Color kGold{1.f, 0.84f, 0.1f, 1};
constexpr Color kShadow{0.f, 0.f, 0.f, 0.7f};
constexpr Color kBarFrame{0.08f, 0.08f, 0.12f, 0.9f};
constexpr Color kBarDead{0.45f, 0.45f, 0.5f, 1};

// The camera's resting pose (the "Idle" state of chicken_camera.json holds the same) and where the circles
// sit in front of it: near enough to stay clear of the ring's floor and ropes, low on the screen, below the
// fighters.
constexpr Vector3 kCameraPosition{0, 3.f, -7.f};
constexpr Vector3 kCameraEuler{15.f, 0, 0};
constexpr Vector3 kCirclePosition{0, -0.78f, 2.5f};
constexpr float kCircleScale = 0.45f;
// Half the distance between the fighters: the player stands at x -1.2 and the enemy at 1.2, so
// their roots are 2.4 apart.
constexpr float kFighterSpacing = 1.2f;

// The pose is local to the parent, so a part follows whatever moves the objects above it.
GameObject& Node(Scene& scene, Transform& parent, const std::string& name, Vector3 position = Vector3(0),
                 Vector3 euler = Vector3(0), Vector3 scale = Vector3(1)) {
    GameObject& node = scene.CreateGameObject(name, &parent);
    node.transform().SetLocalPosition(position);
    node.transform().SetLocalEulerAngles(euler);
    node.transform().SetLocalScale(scale);
    return node;
}

// The renderer is returned so that the caller can register it with the arena. Registered parts
// pass white here because their colour belongs to the variant; parts with a fixed colour pass a
// constant and drop the result.
MeshRenderer& Mesh(Scene& scene, Transform& parent, const std::string& name, PrimitiveMesh mesh,
                   Vector3 position, Vector3 scale, Color color, Vector3 euler = Vector3(0)) {
    MeshRenderer& renderer =
        Node(scene, parent, name, position, euler, scale).AddComponent<MeshRenderer>(mesh);
    renderer.SetColor(color);
    return renderer;
}

// The controller is loaded before returning, so callers can read its tracks straight away.
engine::Animator& AnimatorOn(GameObject& go, const char* controller) {
    engine::Animator& animator = go.AddComponent<engine::Animator>();
    animator.LoadController(controller);
    return animator;
}

// The recorded keys of one track of a state, for drawing what the animation will do.
const engine::AnimationTrack* FindTrack(const engine::Animator& animator, const char* state, const char* path,
                                        engine::AnimatedProperty property, float& length) {
    // A null result means the controller, the state or the track is absent, and the callers then
    // fall back to a straight-line formula. A non-null result points into the controller's own
    // data, so it is good only while that controller lives.
    const auto& controller = animator.Controller();
    if (!controller) return nullptr;
    // Only the first layer is searched, so a state on a higher layer counts as absent. The
    // controller must have at least one layer.
    const engine::AnimatorLayer& layer = controller->Layers().front();
    const int index = layer.FindState(engine::AnimatorHash(state));
    if (index < 0) return nullptr;
    const engine::AnimatorState& found = layer.states[static_cast<size_t>(index)];
    // Written as soon as the state is found, even if no track then matches. On the earlier returns
    // the caller's own starting value stands.
    length = found.length;
    // A track holds an index into the controller's path table, not the path itself, so the text is
    // looked up for the comparison. Property and path must both match, since one object may have
    // several animated properties.
    for (const engine::AnimationTrack& track : found.tracks)
        if (track.property == property &&
            controller->BindingPaths()[static_cast<size_t>(track.binding)] == path)
            return &track;
    return nullptr;
}

// -- The fighters
// ----------------------------------------------------------------------------------------------

struct Fighter {
    engine::Animator* animator = nullptr;
    core::AnimEventTriggerDetector* detector = nullptr;
    // Null unless the fighter was built with legsAnimated, which here means null for the player
    // and set for the enemy.
    engine::Animator* legs = nullptr;
};

// The leg's origin is the hip, 0.45 above the ground, so turning the node swings the leg from its
// top. The foot's underside comes out at 0.45 - 0.43 - 0.02 = 0, level with the top of the ring
// floor.
void BuildLeg(Scene& scene, Transform& legs, const char* name, float x) {
    GameObject& leg = Node(scene, legs, name, {x, 0.45f, 0});
    Mesh(scene, leg.transform(), "Shin", PrimitiveMesh::Cylinder, {0, -0.22f, 0}, {0.07f, 0.22f, 0.07f},
         kBeak);
    Mesh(scene, leg.transform(), "Foot", PrimitiveMesh::Cube, {0, -0.43f, 0.08f}, {0.16f, 0.04f, 0.24f},
         kBeak);
}

void BuildWing(Scene& scene, Transform& pose, ChickenFightArena& arena, Role body, const char* name,
               float side) {
    // side is -1 or 1 and mirrors the x offsets. The node sits at the shoulder with the mesh hung
    // from it, so a rotation of the node flaps the wing about the shoulder and not about the
    // wing's middle.
    GameObject& wing = Node(scene, pose, name, {0.42f * side, 0.85f, 0});
    arena.Add(body, Mesh(scene, wing.transform(), "WingMesh", PrimitiveMesh::Sphere,
                         {0.04f * side, -0.05f, 0}, {0.12f, 0.42f, 0.62f}, Color::White()));
}

// A chicken facing +Z of its root; the animator moves "Pose" and its wings and head, so every fighter uses
// one controller whichever way it faces.
Fighter BuildFighter(Scene& scene, Transform& parent, const char* name, float x, float yaw,
                     ChickenFightArena& arena, Role body, Role band, bool legsAnimated) {
    // The yaw goes on the root, above the animated Pose, so that one set of keys works in both
    // directions. With yaw 90 the player at x -1.2 looks along +X, and with -90 the enemy at 1.2
    // looks along -X, so they face each other.
    GameObject& root = Node(scene, parent, name, {x, 0, 0}, {0, yaw, 0});
    GameObject& pose = Node(scene, root.transform(), "Pose");
    Transform& p = pose.transform();
    arena.Add(body, Mesh(scene, p, "BodyMesh", PrimitiveMesh::Sphere, {0, 0.8f, 0}, {0.8f, 0.75f, 0.95f},
                         Color::White()));
    // Three feathers share one centre and fan out by pitch alone: -35, -10 and 15 degrees.
    for (int i = 0; i < 3; ++i)
        arena.Add(band,
                  Mesh(scene, p, "Tail" + std::to_string(i), PrimitiveMesh::Cube, {0, 1.05f, -0.45f},
                       {0.08f, 0.5f, 0.2f}, Color::White(), {-35.f + 25.f * static_cast<float>(i), 0, 0}));

    // The face parts and the band hang from this node, so they turn with the head as one piece.
    GameObject& head = Node(scene, p, "Head", {0, 1.3f, 0.3f});
    Transform& h = head.transform();
    arena.Add(body,
              Mesh(scene, h, "HeadMesh", PrimitiveMesh::Sphere, Vector3(0), Vector3(0.48f), Color::White()));
    Mesh(scene, h, "Beak", PrimitiveMesh::Cube, {0, -0.02f, 0.28f}, {0.12f, 0.1f, 0.22f}, kBeak);
    Mesh(scene, h, "Wattle", PrimitiveMesh::Sphere, {0, -0.15f, 0.2f}, {0.08f, 0.14f, 0.08f}, kComb);
    Mesh(scene, h, "Comb", PrimitiveMesh::Cube, {0, 0.27f, 0.02f}, {0.07f, 0.16f, 0.26f}, kComb);
    Mesh(scene, h, "EyeL", PrimitiveMesh::Sphere, {-0.14f, 0.06f, 0.19f}, Vector3(0.07f), kEye);
    Mesh(scene, h, "EyeR", PrimitiveMesh::Sphere, {0.14f, 0.06f, 0.19f}, Vector3(0.07f), kEye);
    arena.Add(band, Mesh(scene, h, "Band", PrimitiveMesh::Cylinder, {0, 0.12f, 0}, {0.5f, 0.04f, 0.5f},
                         Color::White()));

    BuildWing(scene, p, arena, body, "WingL", -1.f);
    BuildWing(scene, p, arena, body, "WingR", 1.f);

    // The legs have a node of their own under Pose: they move with the body, and a second animator
    // can still be put on them alone.
    GameObject& legs = Node(scene, p, "Legs");
    BuildLeg(scene, legs.transform(), "LegL", -0.18f);
    BuildLeg(scene, legs.transform(), "LegR", 0.18f);

    Fighter fighter;
    fighter.animator = &AnimatorOn(root, "chicken_fighter");
    fighter.detector = &root.AddComponent<core::AnimEventTriggerDetector>();
    if (legsAnimated) fighter.legs = &AnimatorOn(legs, "chicken_legs");
    return fighter;
}

// -- The arena
// -------------------------------------------------------------------------------------------------

void BuildPalm(Scene& scene, Transform& parent, const char* name, Vector3 position) {
    GameObject& palm = Node(scene, parent, name, position);
    // Each segment is higher, thinner and tilted further than the last, which bends the trunk.
    // Segment 0 is at x 0, y 0.6 with width 0.32 and no tilt; segment 3 is at x 0.36, y 3.9 with
    // width 0.23 and a tilt of -18 degrees.
    for (int i = 0; i < 4; ++i) {
        const float f = static_cast<float>(i);
        Mesh(scene, palm.transform(), "Trunk" + std::to_string(i), PrimitiveMesh::Cylinder,
             {0.12f * f, 0.6f + 1.1f * f, 0}, {0.32f - 0.03f * f, 0.55f, 0.32f - 0.03f * f}, kTrunk,
             {0, 0, -6.f * f});
    }
    // The leaves share one centre at the top of the trunk and differ only in yaw, at 72 degree
    // steps, so five of them close the full turn.
    for (int i = 0; i < 5; ++i) {
        const float yaw = 72.f * static_cast<float>(i);
        Mesh(scene, palm.transform(), "Leaf" + std::to_string(i), PrimitiveMesh::Sphere, {0.45f, 4.6f, 0},
             {2.4f, 0.12f, 0.7f}, kLeaves, {0, yaw, -12.f});
    }
}

void BuildArena(Scene& scene, Transform& parent, ChickenFightArena& arena) {
    GameObject& root = Node(scene, parent, "Arena");
    Transform& a = root.transform();
    // The ground surfaces are set at slightly different heights, with the ring's top at 0, the
    // sand at -0.02 and the sea at -0.04. At equal heights, overlapping surfaces would flicker
    // against each other.
    arena.Add(Role::Sand,
              Mesh(scene, a, "Sand", PrimitiveMesh::Plane, {0, -0.02f, 4.f}, {4.f, 1, 4.f}, Color::White()));
    Mesh(scene, a, "Sea", PrimitiveMesh::Plane, {0, -0.04f, 30.f}, {12.f, 1, 2.f}, kSea);
    arena.Add(Role::Ring, Mesh(scene, a, "RingFloor", PrimitiveMesh::Cube, {0, -0.06f, 0},
                               {6.4f, 0.12f, 6.4f}, Color::White()));
    constexpr float kCorner = 3.f;
    // The two low bits of i pick the corner: bit 0 gives the sign of x and bit 1 the sign of z, so
    // post 1 stands at (3, -3) and post 2 at (-3, 3).
    for (int i = 0; i < 4; ++i) {
        const float x = (i & 1) ? kCorner : -kCorner;
        const float z = (i & 2) ? kCorner : -kCorner;
        arena.Add(Role::Post, Mesh(scene, a, "Post" + std::to_string(i), PrimitiveMesh::Cylinder,
                                   {x, 0.7f, z}, {0.18f, 0.7f, 0.18f}, Color::White()));
    }
    // Sides 0 and 1 run along X at z -3 and 3, sides 2 and 3 along Z at x -3 and 3. Each has ropes
    // at heights 0.55 and 1.05, numbered side * 2 + level, so the upper rope of side 2 is Rope5.
    for (int side = 0; side < 4; ++side) {
        const bool alongX = side < 2;
        const float offset = (side % 2) ? kCorner : -kCorner;
        for (int level = 0; level < 2; ++level) {
            const float y = 0.55f + 0.5f * static_cast<float>(level);
            const Vector3 position = alongX ? Vector3(0, y, offset) : Vector3(offset, y, 0);
            const Vector3 scale =
                alongX ? Vector3(2 * kCorner, 0.05f, 0.05f) : Vector3(0.05f, 0.05f, 2 * kCorner);
            arena.Add(Role::Rope, Mesh(scene, a, "Rope" + std::to_string(side * 2 + level),
                                       PrimitiveMesh::Cube, position, scale, Color::White()));
        }
    }
    BuildPalm(scene, a, "PalmLeft", {-5.5f, 0, 8.f});
    BuildPalm(scene, a, "PalmRight", {6.f, 0, 11.f});
}

// -- The timing circles
// ----------------------------------------------------------------------------------------

void BeadRing(Scene& scene, Transform& parent, const char* name, float radius, int beads) {
    GameObject& ring = Node(scene, parent, name, {0, 0, -0.03f});
    // Beads are spaced evenly from the +X direction. Dividing by beads and not beads - 1 keeps the
    // last one from landing on the first; with 24 beads the step is 15 degrees.
    for (int i = 0; i < beads; ++i) {
        const float angle = 2.f * engine::Mathf::PI * static_cast<float>(i) / static_cast<float>(beads);
        Mesh(scene, ring.transform(), "Bead" + std::to_string(i), PrimitiveMesh::Sphere,
             {radius * std::cos(angle), radius * std::sin(angle), 0}, Vector3(0.055f), kBead);
    }
}

// A disc facing the camera: the cylinder's axis turned onto the view line.
MeshRenderer& Disc(Scene& scene, Transform& parent, const char* name, float diameter, float z, Color color) {
    return Mesh(scene, parent, name, PrimitiveMesh::Cylinder, {0, 0, z}, {diameter, 0.01f, diameter}, color,
                {90, 0, 0});
}

// The circle grows through its loop ("Pulse" track of chicken_circle.json); the two bead rings mark the
// radius it has where the good window opens and closes, read from that same track.
engine::Animator& BuildCircle(Scene& scene, Transform& camera, const char* name, Color pulse,
                              const char* label) {
    // The anchor holds the placement and the 0.45 scale, so they are kept apart from the circle's
    // own scale and multiply with it.
    GameObject& anchor =
        Node(scene, camera, std::string(name) + "Anchor", kCirclePosition, Vector3(0), Vector3(kCircleScale));
    // Starts at scale 0, so nothing of the circle can be seen until that scale is raised.
    GameObject& root = Node(scene, anchor.transform(), name, Vector3(0), Vector3(0), Vector3(0));
    engine::Animator& animator = AnimatorOn(root, "chicken_circle");
    float length = 1.f;
    const engine::AnimationTrack* growth = FindTrack(animator, UIHandler::kCirclePulseState, "Pulse",
                                                     engine::AnimatedProperty::LocalScale, length);
    // t is the fraction of the loop from 0 to 1, turned into track time by the state's length. The
    // track keys a diameter, hence the half: a scale of 1.2 means a radius of 0.6. Without a track
    // the radius is simply t.
    auto radiusAt = [&](float t) { return growth ? growth->Sample(t * length).x * 0.5f : t; };
    Transform& r = root.transform();
    // The circle hangs in front of the camera, so a smaller z is nearer the viewer. From back to
    // front the order is backdrop 0.04, pulse 0.02, window 0, beads -0.03 and label -0.05;
    // changing one of them can hide a layer. The backdrop is 0.15 wider than the pulse at the end
    // of its loop, which leaves a rim around it.
    Disc(scene, r, "Backdrop", 2.f * radiusAt(1.f) + 0.15f, 0.04f, kBackdrop);
    Disc(scene, r, "Pulse", 2.f * radiusAt(0.f), 0.02f, pulse);
    const float inner = radiusAt(ChickenFightTiming::kGoodWindowMin);
    const float outer = radiusAt(ChickenFightTiming::kGoodWindowMax);
    // A full disc out to the closing radius, not a ring; the inner beads show where the window
    // opens.
    Disc(scene, r, "Window", 2.f * outer, 0.f, kWindow);
    BeadRing(scene, r, "InnerRing", inner, 14);
    BeadRing(scene, r, "OuterRing", outer, 24);
    engine::TextMesh& text = Node(scene, r, "Label", {0, 0, -0.05f}).AddComponent<engine::TextMesh>();
    text.SetText(label);
    text.SetColor(Color::White());
    text.SetCharacterSize(0.16f);
    text.SetAnchor(engine::TextMesh::Anchor::MiddleCenter);
    text.SetAlignment(engine::TextMesh::Alignment::Center);
    return animator;
}

// -- The canvas
// ------------------------------------------------------------------------------------------------

engine::RectTransform& Rect(Scene& scene, Transform& parent, const std::string& name, Vector2 anchorMin,
                            Vector2 anchorMax, Vector2 pivot, Vector2 size, Vector2 position,
                            float angle = 0) {
    GameObject& go = scene.CreateGameObject(name, &parent);
    engine::RectTransform& rect = engine::RectTransform::Of(go);
    rect.SetAnchors(anchorMin, anchorMax);
    rect.SetPivot(pivot);
    // With equal anchors this is the plain size. With anchors that stretch, it is added to the
    // parent's span on that axis, so a size of 0 fills the parent exactly.
    rect.SetSizeDelta(size);
    rect.SetAnchoredPosition(position);
    if (angle != 0) go.transform().SetLocalEulerAngles({0, 0, angle});
    return rect;
}

engine::Image& Picture(engine::RectTransform& rect, Color color) {
    engine::Image& image = rect.gameObject().AddComponent<engine::Image>();
    image.SetColor(color);
    // Pictures let the pointer through, so a tap on a heart or on the bar still reaches the tap
    // area behind them. The tap area itself turns this back on.
    image.SetRaycastTarget(false);
    return image;
}

engine::Text& Label(engine::RectTransform& rect, const char* text, int size, Color color) {
    engine::Text& label = rect.gameObject().AddComponent<engine::Text>();
    label.SetText(text);
    label.SetFontSize(size);
    label.SetColor(color);
    label.SetAlignment(engine::Text::Anchor::MiddleCenter);
    return label;
}

// Three diamonds under a name; heart i sits i places in from the screen's edge, so the first heart to go
// (the highest index) is the one nearest the middle.
std::vector<engine::Animator*> BuildHearts(Scene& scene, Transform& canvas, const char* name,
                                           const char* title, int count, bool right) {
    // side is the screen edge used for both anchor and pivot, and inward is the sign that leads
    // from that edge towards the middle, so the two groups mirror each other.
    const float side = right ? 1.f : 0.f;
    const float inward = right ? -1.f : 1.f;
    engine::RectTransform& group =
        Rect(scene, canvas, name, {side, 1}, {side, 1}, {side, 1}, {200, 96}, {inward * 20.f, -170});
    Label(Rect(scene, group.transform(), "Title", {0, 1}, {1, 1}, {0.5f, 1}, {0, 32}, {0, 0}), title, 26,
          Color::White());
    std::vector<engine::Animator*> hearts;
    for (int i = 0; i < count; ++i) {
        // Centres are 32, 94 and 156 from the group's edge for three hearts, negated on the right.
        // The group is 200 wide, so a fourth heart at 218 would fall outside it and need a new
        // size or spacing.
        const Vector2 at{inward * (32.f + 62.f * static_cast<float>(i)), 32.f};
        // The 45 degree turn makes the square a diamond, and the heart inherits it as a child. The
        // slot is an object apart from the heart, so it stays in place whatever the heart's
        // animator does.
        engine::RectTransform& slot = Rect(scene, group.transform(), "Slot" + std::to_string(i), {side, 0},
                                           {side, 0}, {0.5f, 0.5f}, {36, 36}, at, 45.f);
        Picture(slot, kHeartSlot);
        engine::RectTransform& heart = Rect(scene, slot.transform(), "Heart", {0.5f, 0.5f}, {0.5f, 0.5f},
                                            {0.5f, 0.5f}, {36, 36}, {0, 0});
        Picture(heart, kHeart);
        // Position in the vector equals the heart's index, counted from the screen's edge.
        hearts.push_back(&AnimatorOn(heart.gameObject(), "chicken_heart"));
    }
    return hearts;
}

engine::Animator& BuildFinishHimOverlay(Scene& scene, Transform& canvas) {
    engine::RectTransform& root =
        Rect(scene, canvas, "FinishHim", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {520, 120}, {0, 120});
    // Zero scale keeps the overlay out of sight until it is scaled up.
    root.transform().SetLocalScale(Vector3(0));
    // Made before the title, because later siblings are drawn on top; the shadow then shows 5
    // units to the right and below.
    Label(Rect(scene, root.transform(), "Shadow", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {5, -5}),
          "FINISH HIM!", 72, kShadow);
    Label(Rect(scene, root.transform(), "Title", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}), "FINISH HIM!",
          72, kGold);
    return AnimatorOn(root.gameObject(), "chicken_overlay");
}

// The needle crosses the bar through the sweep ("Needle" track of chicken_bar.json); the zones are drawn
// where the needle is when the timing value enters and leaves them.
engine::Animator& BuildFatalityBar(Scene& scene, Transform& canvas) {
    engine::RectTransform& root =
        Rect(scene, canvas, "FatalityBar", {0.5f, 0}, {0.5f, 0}, {0.5f, 0.5f}, {480, 90}, {0, 250});
    // Hidden by zero scale, like the overlay. The zones below are laid out in local units, so this
    // does not affect their sizes.
    root.transform().SetLocalScale(Vector3(0));
    engine::Animator& animator = AnimatorOn(root.gameObject(), "chicken_bar");
    float length = 1.f;
    const engine::AnimationTrack* sweep = FindTrack(animator, UIHandler::kBarSweepState, "Needle",
                                                    engine::AnimatedProperty::LocalPosition, length);
    // Gives the needle's x at a fraction t of the sweep. Without a track it runs in a straight
    // line from -220 at t 0 to 220 at t 1.
    auto xAt = [&](float t) { return sweep ? sweep->Sample(t * length).x : (t - 0.5f) * 440.f; };
    const float left = xAt(0.f);
    const float width = xAt(1.f) - left;
    Transform& r = root.transform();
    // The frame reaches 10 units past the needle's path at each end. With the fallback path it is
    // 460 wide and centred on 0.
    Picture(Rect(scene, r, "Frame", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {width + 20, 64},
                 {left + width / 2, 0}),
            kBarFrame);
    // The dead stretch runs from the start of the sweep to the first zone, so the table's first
    // entry has to be the earliest one.
    const float deadEnd = xAt(ChickenFightTiming::kFatalityZones.front().from);
    Picture(Rect(scene, r, "Dead", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {deadEnd - left, 44},
                 {(left + deadEnd) / 2, 0}),
            kBarDead);
    int index = 0;
    // Both edges go through xAt, so a sweep that speeds up or slows down still lines up with its
    // zones. On the fallback path a zone from 0.5 to 0.75 would run from x 0 to 110, drawn 110
    // wide around 55.
    for (const ChickenFightTiming::FatalityZone& zone : ChickenFightTiming::kFatalityZones) {
        const float from = xAt(zone.from);
        const float to = xAt(zone.to);
        // Any state other than Green and Yellow is painted red, so a new kind of zone needs its
        // own colour here.
        const Color color = zone.state == FatalityState::Green    ? Color{0.25f, 0.85f, 0.3f, 1}
                            : zone.state == FatalityState::Yellow ? Color{1.f, 0.82f, 0.1f, 1}
                                                                  : Color{0.92f, 0.22f, 0.16f, 1};
        Picture(Rect(scene, r, "Zone" + std::to_string(index++), {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f},
                     {to - from, 44}, {(from + to) / 2, 0}),
                color);
    }
    // Added after the zones so that it is drawn over them, and placed where the sweep begins.
    Picture(Rect(scene, r, "Needle", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {10, 84}, {left, 0}),
            Color::White());
    Label(Rect(scene, r, "Hint", {0, 1}, {1, 1}, {0.5f, 0}, {0, 40}, {0, 8}), "TAP IN THE GREEN!", 28,
          Color::White());
    return animator;
}

}  // namespace

GameObject& ChickenFightPrefab::Build(Scene& scene, Transform* parent, const ChickenFightLayout& layout) {
    GameObject& root = scene.CreateGameObject(kPrefabName, parent);
    Transform& t = root.transform();
    // The components come before the scenery because the builders register their meshes with the
    // arena as they go. None of the helpers can use its parts until SetParts is called further
    // down.
    ChickenFightArena& arena = root.AddComponent<ChickenFightArena>();
    core::EasyTutorialHandler& tutorial = root.AddComponent<core::EasyTutorialHandler>();
    CharactersAnimationsHandler& animations = root.AddComponent<CharactersAnimationsHandler>();
    GameStatesHandler& states = root.AddComponent<GameStatesHandler>();
    UIHandler& ui = root.AddComponent<UIHandler>();
    ChickenFightMiniGameManager& manager = root.AddComponent<ChickenFightMiniGameManager>();

    BuildArena(scene, t, arena);
    const Fighter player = BuildFighter(scene, t, "Player", -kFighterSpacing, 90.f, arena, Role::Player,
                                        Role::PlayerBand, false);
    const Fighter enemy =
        BuildFighter(scene, t, "Enemy", kFighterSpacing, -90.f, arena, Role::Enemy, Role::EnemyBand, true);

    // The animator goes on the rig and the camera sits below it. The circles are children of the
    // camera, so they keep their place on the screen while the camera moves.
    GameObject& rig = Node(scene, t, "CameraRig");
    GameObject& cameraObject = Node(scene, rig.transform(), "Camera", kCameraPosition, kCameraEuler);
    engine::Camera& camera = cameraObject.AddComponent<engine::Camera>();
    camera.SetFieldOfView(60.f);
    camera.SetFarClipPlane(200.f);
    engine::Animator& cameraAnimator = AnimatorOn(rig, "chicken_camera");
    engine::Animator& attack =
        BuildCircle(scene, cameraObject.transform(), "AttackCircle", kAttackPulse, "ATTACK!");
    engine::Animator& defence =
        BuildCircle(scene, cameraObject.transform(), "DefenceCircle", kDefencePulse, "BLOCK!");

    GameObject& canvasObject = scene.CreateGameObject("ChickenFightCanvas", &t);
    engine::Canvas& canvas = canvasObject.AddComponent<engine::Canvas>();
    canvas.SetScaleMode(engine::Canvas::ScaleMode::ScaleWithScreenSize);
    // A portrait reference; the 0.5 match weighs width and height equally when the screen has
    // another shape.
    canvas.SetReferenceResolution({540, 960});
    canvas.SetMatchWidthOrHeight(0.5f);
    canvas.SetSortingOrder(kCanvasSortingOrder);
    Transform& c = canvasObject.transform();
    // Stretched over the whole canvas and created first, so that it lies behind the other canvas
    // elements.
    engine::RectTransform& tapArea = Rect(scene, c, "TapArea", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    // The colour is fully clear, so the image serves only to catch the pointer.
    Picture(tapArea, Color::Clear()).SetRaycastTarget(true);
    core::InputEventHandler& input = tapArea.gameObject().AddComponent<core::InputEventHandler>();
    UIHandler::Parts uiParts;
    uiParts.inputEventHandler = &input;
    // The number of hearts drawn comes from the layout, the same one that is given to the manager
    // below.
    uiParts.playerHearts = BuildHearts(scene, c, "PlayerHearts", "YOU", layout.fightersMaxHealth, false);
    uiParts.enemyHearts = BuildHearts(scene, c, "EnemyHearts", "RIVAL", layout.fightersMaxHealth, true);
    uiParts.uiAnimator = &BuildFinishHimOverlay(scene, c);
    uiParts.fatalityBarAnimator = &BuildFatalityBar(scene, c);
    uiParts.attackAnimator = &attack;
    uiParts.defenceAnimator = &defence;
    // Has to follow the canvas builders, since it reaches only the children that exist when it
    // runs.
    canvasObject.SetLayerRecursively(engine::Layers::kUI);
    ui.SetParts(uiParts);

    CharactersAnimationsHandler::Parts animationParts;
    animationParts.playerAnimator = player.animator;
    animationParts.enemyAnimator = enemy.animator;
    animationParts.bottomEnemyAnimator = enemy.legs;
    animationParts.cameraAnimator = &cameraAnimator;
    animationParts.playerAnimEventTriggerDetector = player.detector;
    animationParts.enemyAnimEventTriggerDetector = enemy.detector;
    animations.SetParts(animationParts);

    core::EasyTutorialHandler::HandMovementDataWithTransforms tap;
    tap.RenderingCamera = engine::Ref<engine::Camera>(&camera);
    tap.HandActionType = core::HandActionTypes::Click;
    // Start and end are the same object, so the hand taps in place instead of dragging. The attack
    // circle is used because the duel opens with the player's attack, and the camera is given
    // because the circle is a scene object, not part of the canvas.
    tap.FromObject = engine::Ref<GameObject>(&attack.gameObject());
    tap.ToObject = engine::Ref<GameObject>(&attack.gameObject());
    tap.LoopType = core::LoopTypes::Normal;
    tap.Time = 0.6f;
    tutorial.SetTutorialPhases({tap});

    manager.SetGameType(core::MiniGameTypes::ChickenFight);
    // Passed by value, so the manager keeps its own copy and the caller's layout may go away after
    // Build returns.
    manager.SetLayout(layout);
    ChickenFightMiniGameManager::Parts parts;
    parts.camera = &camera;
    parts.canvas = &canvas;
    parts.tutorialHandler = &tutorial;
    parts.characterAnimationsHelper = &animations;
    parts.gameStatesHandler = &states;
    parts.uiHandler = &ui;
    parts.arena = &arena;
    manager.SetParts(parts);
    return root;
}

core::MiniGameTemplateRegistration ChickenFightPrefab::Registration() {
    core::MiniGameTemplateRegistration registration;
    registration.type = core::MiniGameTypes::ChickenFight;
    registration.prefabName = kPrefabName;
    // The lambda captures nothing, so it can be stored and called long after this function has
    // returned. The written return type matters: without it the lambda would return a GameObject
    // by value instead of a reference to the one in the scene.
    registration.builder = [](Scene& scene, Transform* parent) -> GameObject& {
        return Build(scene, parent, ChickenFightLayout::Load(ChickenFightLayout::DefaultPath()));
    };
    return registration;
}

}  // namespace tidepool::minigames::chicken_fight
