/*
 * Supplies mini-games that a test can play by hand inside the real start-up scene.
 * TestMiniGameTemplate returns a registration whose builder creates the object tree when the game
 * asks for it, and RunningTestMiniGame then finds the current instance so that the test can drive
 * it. The deactivation hook leaves its findings in static fields, which outlive the instance.
 */
#include "tests/game/TestMiniGame.h"

#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "game/core/GameDataManager.h"
#include "game/core/MiniGameSystemManager.h"

namespace tidepool::testing {

core::MiniGameTemplateRegistration TestMiniGameTemplate(core::MiniGameTypes type, TestMiniGame::Flags flags,
                                                        core::LightAndShadowSettings lighting) {
    core::MiniGameTemplateRegistration registration;
    registration.type = type;
    registration.prefabName = "Test" + std::string(core::ToString(type));
    // Captured by value, because the builder is called after this function has returned.
    registration.builder = [type, flags, lighting](engine::Scene& scene,
                                                   engine::Transform* parent) -> engine::GameObject& {
        engine::GameObject& root = scene.CreateGameObject("Test" + std::string(core::ToString(type)), parent);
        engine::GameObject& cameraObject = scene.CreateGameObject("MainCamera", &root.transform());
        cameraObject.transform().SetPosition({0, 10, -10});
        cameraObject.transform().SetEulerAngles({45, 0, 0});
        engine::Camera& camera = cameraObject.AddComponent<engine::Camera>();
        TestMiniGame& miniGame = root.AddComponent<TestMiniGame>(flags);
        miniGame.SetGameType(type);
        miniGame.SetMiniGameCamera(&camera);
        // The captured lighting is const inside the lambda, so the sun goes into a copy, and each
        // build points at its own light.
        core::LightAndShadowSettings settings = lighting;
        // Replaces any custom sun passed in with the lighting.
        if (flags.ownSun)
            settings.customSun =
                &scene.CreateGameObject("Sun", &root.transform()).AddComponent<engine::Light>();
        miniGame.SetLightAndShadowSettings(settings);
        return root;
    };
    return registration;
}

void TestMiniGame::OnJustBeforeMiniGameDeActivated() {
    // Counterpart of the Subscribe made before activation, whose callbacks hold a pointer to this
    // object.
    _retry.Clear();
    hookLog.push_back("before deactivate");
    // Without a data manager the field keeps its earlier value, -1 if it was never set.
    if (const core::GameDataManager* data = core::GameDataManager::Instance())
        unbankedAtDeactivation = data->CurrentSessionScore();
}

TestMiniGame* RunningTestMiniGame() {
    // The cast gives null both when no mini-game is current and when the current one is of another
    // class.
    return dynamic_cast<TestMiniGame*>(core::MiniGameSystemManager::CurrentMiniGameManager());
}

}  // namespace tidepool::testing
