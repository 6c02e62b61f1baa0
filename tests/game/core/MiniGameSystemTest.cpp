// What the mini-game system does to the lighting, and templates that cannot build a mini-game.
#include <gtest/gtest.h>

#include "engine/render/Light.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SkyMaterial.h"
#include "game/core/LevelManager.h"
#include "game/core/Manipulator.h"
#include "game/core/MiniGameSystemManager.h"
#include "game/meta/RewardedKeysManager.h"
#include "game/meta/chest_room/ChestOpeningMetaMiniGameManager.h"
#include "tests/game/GameTestWorld.h"
#include "tests/game/TestMiniGame.h"

namespace tidepool::testing {
namespace {

using core::MiniGameTypes;

// The level order holds only Ea, so the world comes up with this one template running and a test
// can read the lighting straight after construction. With no arguments the mini-game brings no
// sky, sun or shadow distance of its own.
GameTestWorld::Options OneLevel(TestMiniGame::Flags flags = {}, core::LightAndShadowSettings lighting = {}) {
    GameTestWorld::Options options;
    options.miniGames = {TestMiniGameTemplate(MiniGameTypes::Toma, flags, std::move(lighting))};
    options.levelOrder = std::vector<core::LevelIDs>{core::LevelIDs::Ea};
    return options;
}

// Returns the world's live settings, not a snapshot: a reference taken once shows later changes,
// and it must not outlive the game.
engine::RenderSettings& Settings(GameTestWorld& game) {
    return game.World().System<engine::RenderSystem>().Settings();
}

TEST(MiniGameSystemTest, MiniGameWithoutItsOwnSkyOrSunGetsTheDefaults) {
    core::LightAndShadowSettings lighting;
    // With the sky ruled out as the source, ambient light is the flat colour below. Tests that
    // leave this switch alone get Skybox mode instead.
    lighting.useSkyBoxAsEnvironmentLightingSource = false;
    lighting.ambientColor = {0.2f, 0.3f, 0.4f, 1.f};
    GameTestWorld game(OneLevel({}, lighting));
    const engine::RenderSettings& settings = Settings(game);
    ASSERT_NE(settings.Skybox(), nullptr);
    EXPECT_EQ(settings.Skybox()->name, "BeachSky");
    EXPECT_EQ(settings.Sun().get(), game.Scene().defaultSun);
    EXPECT_TRUE(game.Scene().defaultSun->gameObject().ActiveSelf());
    EXPECT_EQ(settings.ShadowDistance(), 60.f) << "the default shadow distance";
    EXPECT_EQ(settings.GetAmbientMode(), engine::AmbientMode::Flat);
    EXPECT_EQ(settings.AmbientLightColor(), (engine::Color{0.2f, 0.3f, 0.4f, 1.f}));
}

TEST(MiniGameSystemTest, MiniGameWithItsOwnSkySunAndShadowsKeepsThemUntilItsTeardown) {
    core::LightAndShadowSettings lighting;
    lighting.customSkyBox = std::make_shared<engine::SkyMaterial>();
    lighting.customSkyBox->name = "Sunset";
    // The 12 set here differs from the default of 60, so the checks can tell which of the two is
    // in force.
    lighting.useCustomShadowDistance = true;
    lighting.customShadowDistance = 12.f;
    TestMiniGame::Flags flags;
    flags.ownSun = true;
    GameTestWorld game(OneLevel(flags, lighting));
    engine::RenderSettings& settings = Settings(game);
    EXPECT_EQ(settings.Skybox()->name, "Sunset");
    EXPECT_EQ(settings.ShadowDistance(), 12.f);
    EXPECT_EQ(settings.GetAmbientMode(), engine::AmbientMode::Skybox);
    EXPECT_EQ(settings.AmbientLightColor(), engine::Color::White());
    EXPECT_EQ(settings.Sun().get(), RunningTestMiniGame()->CustomSun());
    // The default sun is switched off, not just replaced in the settings, so two suns never light
    // the scene together.
    EXPECT_FALSE(game.Scene().defaultSun->gameObject().ActiveSelf());

    // Ending the level leads to the teardown, which has happened within the 0.6 s run below. Sky
    // and sun go back to the defaults then, but the shadow distance is left as it was.
    RunningTestMiniGame()->Finish(true);
    game.RunFor(0.6);
    EXPECT_EQ(settings.Skybox()->name, "BeachSky");
    EXPECT_EQ(settings.Sun().get(), game.Scene().defaultSun);
    EXPECT_TRUE(game.Scene().defaultSun->gameObject().ActiveSelf());
    EXPECT_EQ(settings.ShadowDistance(), 12.f) << "the next mini-game sets it again";
}

TEST(MiniGameSystemTest, ChestRoomLightingReplacesTheMiniGamesWhileItIsOpen) {
    GameTestWorld game(OneLevel());
    const auto* chestRoom = meta::RewardedKeysManager::ChestRoom();
    ASSERT_NE(chestRoom, nullptr);
    engine::RenderSettings& settings = Settings(game);
    // The event is raised directly, with no popup involved. Its handlers run inside the call, so
    // the lighting can be checked without running a frame.
    meta::RewardedKeysManager::RewardedGameOpened.Raise();
    EXPECT_EQ(settings.Skybox(), chestRoom->CustomSkyBox());
    EXPECT_EQ(settings.ShadowDistance(), chestRoom->CustomShadowDistance());
    EXPECT_EQ(settings.GetAmbientMode(), engine::AmbientMode::Flat);
    EXPECT_EQ(settings.AmbientLightColor(), chestRoom->AmbientColor());
    EXPECT_EQ(settings.Sun().get(), chestRoom->CustomSun());
    // Closing applies the running mini-game's lighting again. This one sets nothing itself, so the
    // defaults return: BeachSky, 60 and Skybox mode.
    meta::RewardedKeysManager::RewardedGameClosed.Raise();
    EXPECT_EQ(settings.Skybox()->name, "BeachSky");
    EXPECT_EQ(settings.ShadowDistance(), 60.f);
    EXPECT_EQ(settings.GetAmbientMode(), engine::AmbientMode::Skybox);
}

TEST(MiniGameSystemTest, TemplateThatBuildsNoMiniGameIsLoggedAndItsLevelSkipped) {
    GameTestWorld::Options options;
    core::MiniGameTemplateRegistration broken;
    broken.type = MiniGameTypes::Toma;
    broken.prefabName = "EmptyToma";
    // The signature only promises some object, so the missing manager can be noticed only after
    // the builder has run. By then "Empty" is already in the scene and has to be removed again.
    broken.builder = [](engine::Scene& scene, engine::Transform* parent) -> engine::GameObject& {
        return scene.CreateGameObject("Empty", parent);
    };
    options.miniGames = {broken, TestMiniGameTemplate(MiniGameTypes::WaterBall)};
    GameTestWorld game(std::move(options));
    game.RunFrames(2);
    EXPECT_TRUE(
        game.Log().Contains(engine::LogLevel::Error, "Template 'EmptyToma' builds no MiniGameManager"));
    // The first level in the default order, Ea, needs the broken Toma template. The session
    // therefore moves on to Ka, which the WaterBall template can serve.
    EXPECT_EQ(core::LevelManager::Session().CurrentLevelID(), core::LevelIDs::Ka);
    EXPECT_EQ(game.World().Find("Empty"), nullptr) << "what it built is gone";
}

}  // namespace
}  // namespace tidepool::testing

namespace tidepool::testing {
namespace {

TEST(ManipulatorTest, PlaysOneMiniGameOnItsOwnWithItsOwnLightingOnly) {
    engine::World world;
    engine::RenderSettings& settings = world.System<engine::RenderSystem>().Settings();
    auto keptSky = std::make_shared<engine::SkyMaterial>();
    keptSky->name = "Kept";
    // Both values differ from the usual defaults, BeachSky and 60, so a default applied by mistake
    // would show up in the checks below.
    settings.SetSkybox(keptSky);
    settings.SetShadowDistance(99.f);

    core::LightAndShadowSettings lighting;
    lighting.useSkyBoxAsEnvironmentLightingSource = false;
    lighting.ambientColor = {0.5f, 0.5f, 0.5f, 1.f};
    const core::MiniGameTemplateRegistration registration =
        TestMiniGameTemplate(MiniGameTypes::RingStack, {}, lighting);
    engine::GameObject& holder = world.MainScene().CreateGameObject("Harness");
    // The holder stays off while the copy is built and the Manipulator gets its mini-game and
    // level. Switching it on is what starts the play, so everything must be in place before that.
    holder.SetActive(false);
    engine::GameObject& copy = registration.builder(world.MainScene(), &holder.transform());
    // The copy's own switch is off too. Activating the holder alone would leave it inactive in the
    // hierarchy, so the later check proves that the Manipulator turned it on.
    copy.SetActive(false);
    auto& miniGame = *copy.GetComponent<TestMiniGame>();
    holder.AddComponent<core::Manipulator>().SetMiniGame(&miniGame, 2);
    holder.SetActive(true);

    EXPECT_EQ(miniGame.activatedWithLevel, 2);
    EXPECT_TRUE(copy.ActiveInHierarchy());
    EXPECT_EQ(settings.Skybox()->name, "Kept") << "no default replaces what the mini-game does not set";
    EXPECT_EQ(settings.ShadowDistance(), 99.f);
    EXPECT_EQ(settings.GetAmbientMode(), engine::AmbientMode::Flat);
    EXPECT_EQ(settings.AmbientLightColor(), (engine::Color{0.5f, 0.5f, 0.5f, 1.f}));
}

}  // namespace
}  // namespace tidepool::testing
