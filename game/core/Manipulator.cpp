/*
 * Copies one mini-game's lighting into the render settings and then activates it, with no session
 * or system manager involved. SetMiniGame has to run before Awake, which reads the target once and
 * does nothing without one.
 */
#include "game/core/Manipulator.h"

#include "engine/core/World.h"
#include "engine/render/RenderSystem.h"
#include "game/core/MiniGameManager.h"

namespace tidepool::core {

void Manipulator::SetMiniGame(MiniGameManager* miniGame, int levelIndex) {
    _miniGameManager = engine::Ref<MiniGameManager>(miniGame);
    _levelIndex = levelIndex;
}

void Manipulator::Awake() {
    MiniGameManager* miniGame = _miniGameManager.get();
    if (!miniGame) return;
    engine::RenderSettings& settings = world().System<engine::RenderSystem>().Settings();
    if (auto sky = miniGame->CustomSkyBox()) settings.SetSkybox(std::move(sky));
    if (miniGame->UseCustomShadowDistance()) settings.SetShadowDistance(miniGame->CustomShadowDistance());
    if (miniGame->UseSkyBoxAsEnvironmentLightingSource()) {
        settings.SetAmbientMode(engine::AmbientMode::Skybox);
        settings.SetAmbientLightColor(engine::Color::White());
    } else {
        settings.SetAmbientMode(engine::AmbientMode::Flat);
        settings.SetAmbientLightColor(miniGame->AmbientColor());
    }
    if (engine::Light* sun = miniGame->CustomSun()) settings.SetSun(sun);
    // Runs after the last lighting change and before activation, so the mini-game comes to life in
    // a scene that is already lit.
    settings.UpdateEnvironment();
    miniGame->ActivateMiniGame(_levelIndex);
}

}  // namespace tidepool::core
