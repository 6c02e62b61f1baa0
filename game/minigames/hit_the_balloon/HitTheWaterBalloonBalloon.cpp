/*
 * Builds a water balloon with its post and splash, and pops it once on request. Build makes the
 * objects and keeps the particle system, Initialize then connects the manager and the animator,
 * and Pop uses all three. The pop animation is played through the manager, while the splash is
 * started directly.
 */
#include "game/minigames/hit_the_balloon/HitTheWaterBalloonBalloon.h"

#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "game/minigames/hit_the_balloon/HitTheWaterBalloonMiniGameManager.h"

namespace tidepool::minigames::hit_the_balloon {
namespace {

constexpr float kPostRadius = 0.09f;
// Half of the body's height of 0.9, so the post stops at the lowest point of the body. The knot is
// placed by the same value.
constexpr float kBodyBelowCentre = 0.45f;  // the post ends under the balloon's body

engine::GameObject& Primitive(engine::Scene& scene, engine::Transform& parent, std::string name,
                              engine::PrimitiveMesh mesh, engine::Vector3 localPosition,
                              engine::Vector3 scale, engine::Color color) {
    engine::GameObject& go = scene.CreateGameObject(std::move(name), &parent);
    go.transform().SetLocalPosition(localPosition);
    go.transform().SetLocalScale(scale);
    go.AddComponent<engine::MeshRenderer>(mesh).SetColor(color);
    return go;
}

}  // namespace

HitTheWaterBalloonBalloon& HitTheWaterBalloonBalloon::Build(engine::Scene& scene, engine::Transform& parent,
                                                            const HitTheWaterBalloonLayout& layout,
                                                            const HitTheWaterBalloonLayout::Balloon& balloon,
                                                            engine::Vector3 position, int index) {
    const std::string number = std::to_string(index);
    // Heights count from y = 0 of the parent. A balloon at y = 2 gets a post 1.55 high, centred at
    // 0.775 and scaled by 0.775, since the cylinder is two units tall. At 0.45 or lower there is
    // no room for a post and none is made.
    const float postHeight = position.y - kBodyBelowCentre;
    if (postHeight > 0.f)
        Primitive(scene, parent, "Post" + number, engine::PrimitiveMesh::Cylinder,
                  {position.x, postHeight * 0.5f, position.z},
                  {kPostRadius * 2, postHeight * 0.5f, kPostRadius * 2}, layout.postColor);

    // The balloon is a sibling of its post, not its parent, so animating or hiding the balloon
    // leaves the post standing.
    engine::GameObject& root = scene.CreateGameObject("Balloon" + number, &parent);
    root.transform().SetLocalPosition(position);
    Primitive(scene, root.transform(), "Body", engine::PrimitiveMesh::Sphere, {0, 0, 0}, {0.8f, 0.9f, 0.8f},
              balloon.color);
    Primitive(scene, root.transform(), "Knot", engine::PrimitiveMesh::Sphere, {0, -kBodyBelowCentre, 0},
              {0.14f, 0.1f, 0.14f}, balloon.color);

    engine::GameObject& splashObject = scene.CreateGameObject("Splash", &root.transform());
    splashObject.transform().SetLocalEulerAngles({-90, 0, 0});  // sprays upwards
    engine::ParticleSystem& splash = splashObject.AddComponent<engine::ParticleSystem>();
    splash.SetPlayOnAwake(false);
    splash.SetLooping(false);
    splash.SetDuration(0.3f);
    // With no continuous emission, the droplets come from the single burst of 40 at time zero. The
    // particle limit below equals the burst, so raising one means raising the other.
    splash.SetEmissionRate(0);
    splash.SetBursts({{0.f, 40}});
    splash.SetMaxParticles(40);
    splash.SetStartLifetime({0.4f, 0.8f});
    splash.SetStartSpeed({2.f, 4.5f});
    splash.SetStartSize({0.08f, 0.18f});
    splash.SetStartColor(layout.splashColor);
    splash.SetGravityModifier(1.f);
    splash.SetShapeAngle(70);
    splash.SetShapeRadius(0.3f);
    // Droplets already in the air keep their own paths in the world and do not follow the balloon
    // while its animator moves or scales it.
    splash.SetSimulationSpace(engine::ParticleSystem::Space::World);
    // A fixed seed for each index: a given balloon splashes the same way every time, and
    // neighbours differ from each other.
    splash.SetRandomSeed(static_cast<uint32_t>(index + 1));

    root.AddComponent<engine::Animator>().LoadController(kAnimatorController);
    HitTheWaterBalloonBalloon& component = root.AddComponent<HitTheWaterBalloonBalloon>();
    component._splash = splash;
    return component;
}

// Must run before Pop for the animation to play; without a manager, Pop only marks the balloon and
// starts the splash.
void HitTheWaterBalloonBalloon::Initialize(HitTheWaterBalloonMiniGameManager& manager) {
    _hitTheWaterBalloonMiniGameManager = manager;
    _animator = GetComponent<engine::Animator>();
}

void HitTheWaterBalloonBalloon::Pop() {
    if (_popped) return;
    // Set before anything is played, so a second hit, even one arriving from within these calls,
    // returns at the check above.
    _popped = true;
    if (HitTheWaterBalloonMiniGameManager* manager = _hitTheWaterBalloonMiniGameManager.get())
        manager->PlayAnimationNamed(_popAnim, _animator.get(), {});
    if (engine::ParticleSystem* splash = _splash.get()) splash->Play();
}

}  // namespace tidepool::minigames::hit_the_balloon
