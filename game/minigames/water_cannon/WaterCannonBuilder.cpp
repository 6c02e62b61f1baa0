/*
 * Assembles the cannon as a chain of nested transforms, each adding one rotation, and records the
 * objects a controller will drive. Root, horizontal pivot, mount, vertical pivot and barrel are
 * created in that order, because each is the parent of the next. The jet and both effects hang
 * from the barrel and so follow the aim without code of their own. The input canvas is made last,
 * outside this chain.
 */
#include "game/minigames/water_cannon/WaterCannonBuilder.h"

#include <string>

#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Scene.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/core/UIInputEventHandler.h"
#include "game/minigames/water_cannon/PrimitiveShapes.h"

namespace tidepool::minigames::water_cannon {
namespace {

using engine::Color;
using engine::GameObject;
using engine::PrimitiveMesh;
using engine::Vector3;

constexpr const char* kJetController = "water_cannon_jet";
// Below the game's UI (its buttons take the presses they cover) and below -5, where the reward bubbles'
// stage would lose its taps to this canvas.
constexpr int kInputCanvasSortingOrder = -10;
// The elevation mount lays the vertical pivot's y axis along the cannon's +x.
constexpr float kMountRoll = -90.f;

// A cylinder (1 across, 2 tall) laid along +z from the origin, length long.
GameObject& Tube(engine::Scene& scene, engine::Transform& parent, std::string name, float length,
                 float diameter, Color color) {
    // Half the length serves both as centre and as y scale, since the mesh is 2 tall. For a length
    // of 1.2 the scale is 0.6 and the centre is z 0.6, so the tube runs from 0 to 1.2. The 90
    // degrees about x turn the mesh's y axis onto z.
    return Shape(scene, parent, std::move(name), PrimitiveMesh::Cylinder, {0, 0, length * 0.5f},
                 {diameter, length * 0.5f, diameter}, color, {90, 0, 0});
}

// The two muzzle effects share the lifetime, colour, particle cap and emitter radius set here; the
// parameters carry what differs between them.
GameObject& Effect(engine::Scene& scene, engine::Transform& parent, std::string name, Vector3 localPosition,
                   float coneAngle, engine::ParticleSystem::Range speed, engine::ParticleSystem::Range size,
                   float gravity, float rate, uint32_t seed) {
    GameObject& go = Node(scene, parent, std::move(name), localPosition);
    auto& particles = go.AddComponent<engine::ParticleSystem>();
    particles.SetDuration(1.f);
    particles.SetStartLifetime({0.3f, 0.6f});
    particles.SetStartSpeed(speed);
    particles.SetStartSize(size);
    particles.SetStartColor({0.86f, 0.95f, 1.f, 0.8f});
    particles.SetGravityModifier(gravity);
    particles.SetEmissionRate(rate);
    // Leaves headroom: at a rate of 60 and a lifetime of at most 0.6 seconds about 36 particles
    // are alive at once.
    particles.SetMaxParticles(64);
    particles.SetShapeAngle(coneAngle);
    particles.SetShapeRadius(0.08f);
    // Particles already in the air keep their path in world space when the barrel turns, instead
    // of swinging round with it.
    particles.SetSimulationSpace(engine::ParticleSystem::Space::World);
    particles.SetRandomSeed(seed);
    return go;
}

// Splits the jet in two: the outer object carries body, trigger and animator, while the visible
// beam sits under Spray. The trigger is therefore not a child of Spray, and scaling the spray
// leaves its box at full length.
GameObject& BuildJet(engine::Scene& scene, engine::Transform& barrel, const WaterCannonLook& look) {
    GameObject& jet = Node(scene, barrel, "WaterJet", {0, 0, look.barrelLength});
    // The spray pivots at the muzzle, so the animator grows it out of the barrel and draws it back in.
    GameObject& spray = Node(scene, jet.transform(), "Spray", Vector3{0});
    Tube(scene, spray.transform(), "Beam", look.jetLength, look.jetWidth, look.jetColor)
        .GetComponent<engine::MeshRenderer>()
        ->SetCastShadows(false);
    // Runs after the beam is created so that the beam gets the layer too; a child added below this
    // line would keep its own.
    jet.SetLayerRecursively(WaterCannonController::kJetLayer);

    // Kinematic and without gravity, so the jet is carried by the barrel's transform and is not
    // moved by forces or by what it touches.
    auto& body = jet.AddComponent<engine::Rigidbody>();
    body.SetIsKinematic(true);
    body.SetUseGravity(false);
    // The centre lies half a length ahead, so the box starts at the muzzle as the beam does. With
    // a jetLength of 16 it covers z 0 to 16.
    auto& collider = jet.AddComponent<engine::BoxCollider>(
        Vector3{look.jetWidth, look.jetWidth, look.jetLength}, Vector3{0, 0, look.jetLength * 0.5f});
    collider.SetIsTrigger(true);
    jet.AddComponent<engine::Animator>().LoadController(kJetController);
    return jet;
}

// Returns the canvas and hands the event handler back through the reference parameter, so that the
// caller can store it among the controller's parts.
engine::Canvas& BuildInput(engine::Scene& scene, engine::Transform& parent,
                           core::UIInputEventHandler*& handler) {
    GameObject& canvasObject = scene.CreateGameObject("WaterCannonInput", &parent);
    canvasObject.SetLayer(engine::Layers::kUI);
    auto& canvas = canvasObject.AddComponent<engine::Canvas>();
    canvas.SetSortingOrder(kInputCanvasSortingOrder);
    GameObject& area = scene.CreateGameObject("TouchArea", &canvasObject.transform());
    area.SetLayer(engine::Layers::kUI);
    auto& rect = engine::RectTransform::Of(area);
    // Anchored to opposite corners with no extra size, the area stretches with the canvas at any
    // resolution.
    rect.SetAnchors({0, 0}, {1, 1});
    rect.SetSizeDelta({0, 0});
    // Invisible, but a raycast target over the whole screen.
    area.AddComponent<engine::Image>().SetColor(Color::Clear());
    handler = &area.AddComponent<core::UIInputEventHandler>();
    return canvas;
}

}  // namespace

BuiltWaterCannon BuildWaterCannon(engine::Scene& scene, engine::Transform& parent,
                                  const WaterCannonLook& look) {
    BuiltWaterCannon built;
    GameObject& root = Node(scene, parent, "WaterCannon", look.position, look.eulerAngles);
    built.root = &root;
    // The base fills the lower half of the pivot height. With the default 1.5 it is 0.75 tall: y
    // scale 0.375 on a mesh 2 tall, centred at 0.375 so that it stands on the foot.
    const float baseHeight = look.pivotHeight * 0.5f;
    Shape(scene, root.transform(), "Base", PrimitiveMesh::Cylinder, {0, baseHeight * 0.5f, 0},
          {1.2f, baseHeight * 0.5f, 1.2f}, look.baseColor);

    GameObject& xObject = Node(scene, root.transform(), "XObject", Vector3{0}, {0, look.startAngles.x, 0});
    // Bridges the base and the pivot with some overlap at both ends. By default the centre is
    // 1.125 and the height 0.925, so a cube 1 across spans 0.6625 to 1.5875, hiding the joint at
    // 0.75 and reaching past the pivot at 1.5.
    Shape(scene, xObject.transform(), "Turret", PrimitiveMesh::Cube,
          {0, (baseHeight + look.pivotHeight) * 0.5f, 0},
          {0.8f, look.pivotHeight - baseHeight + look.barrelDiameter * 0.5f, 0.8f}, look.turretColor);
    GameObject& mount =
        Node(scene, xObject.transform(), "ElevationMount", {0, look.pivotHeight, 0}, {0, 0, kMountRoll});
    // Only the local y angle is set, as the controller does later. The default start angle of 10
    // tips the aim 10 degrees below the horizontal.
    GameObject& yObject = Node(scene, mount.transform(), "YObject", Vector3{0}, {0, look.startAngles.y, 0});
    // Cancels the mount's roll, so at a vertical angle of 0 the barrel's axes match those of
    // XObject and its y points up again.
    GameObject& barrel = Node(scene, yObject.transform(), "Barrel", Vector3{0}, {0, 0, -kMountRoll});
    Shape(scene, barrel.transform(), "Hub", PrimitiveMesh::Sphere, Vector3{0},
          Vector3{look.barrelDiameter * 1.6f}, look.barrelColor);
    Tube(scene, barrel.transform(), "Tube", look.barrelLength, look.barrelDiameter, look.barrelColor);

    built.parts.xObject = &xObject.transform();
    built.parts.yObject = &yObject.transform();
    built.parts.waterJet = &BuildJet(scene, barrel.transform(), look);
    const Vector3 muzzle{0, 0, look.barrelLength};
    // A narrow, fast stream without gravity; the second effect is a wider, slower splash that
    // falls. Both are siblings of the jet, so they can be hidden at once while the jet still plays
    // its exit.
    built.parts.particle1 = &Effect(scene, barrel.transform(), "Particle1", muzzle, 6.f, {9.f, 12.f},
                                    {0.12f, 0.25f}, 0.f, 60.f, 11u);
    built.parts.particle2 = &Effect(scene, barrel.transform(), "Particle2", muzzle, 18.f, {3.f, 5.f},
                                    {0.06f, 0.12f}, 1.f, 30.f, 12u);
    // Hidden from the start, so no frame shows them before the controller starts and hides them itself.
    for (GameObject* part : {built.parts.waterJet, built.parts.particle1, built.parts.particle2})
        part->SetActive(false);
    built.inputCanvas = &BuildInput(scene, parent, built.parts.uIInputEventHandler);
    return built;
}

}  // namespace tidepool::minigames::water_cannon
