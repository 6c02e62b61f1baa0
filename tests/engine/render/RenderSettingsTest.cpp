/*
 * Covers the scene-wide lighting settings, both through a world's RenderSystem and on a
 * RenderSettings object standing alone. The first test checks that values read back and do not
 * leak into a second world. The second follows the ambient light: in sky mode it comes from
 * colours captured by UpdateEnvironment, while the other modes read their own colours directly.
 */
#include "engine/render/RenderSettings.h"

#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/render/RenderSystem.h"

namespace tidepool::engine {
namespace {

TEST(RenderSettings, EverySettingReadsBackAndEachWorldHasItsOwn) {
    World world;
    RenderSettings& settings = world.System<RenderSystem>().Settings();
    auto sky = std::make_shared<SkyMaterial>(
        SkyMaterial{"Beach", {0.1f, 0.2f, 0.9f, 1}, {0.8f, 0.8f, 0.7f, 1}, {0.3f, 0.2f, 0.1f, 1}});
    Light& sun = world.MainScene().CreateGameObject("Sun").AddComponent<Light>();

    settings.SetSkybox(sky);
    settings.SetSun(&sun);
    settings.SetAmbientMode(AmbientMode::Flat);
    settings.SetAmbientLightColor({0.25f, 0.5f, 0.75f, 1.f});
    settings.SetShadowDistance(30.f);
    EXPECT_EQ(sky, settings.Skybox());
    EXPECT_EQ("Beach", settings.Skybox()->name);
    EXPECT_EQ(&sun, settings.Sun().get());
    EXPECT_EQ(AmbientMode::Flat, settings.GetAmbientMode());
    EXPECT_EQ((Color{0.25f, 0.5f, 0.75f, 1.f}), settings.AmbientLightColor());
    EXPECT_FLOAT_EQ(30.f, settings.ShadowDistance());

    settings.SetSkybox(nullptr);
    EXPECT_EQ(nullptr, settings.Skybox());
    // A second world made after the changes still shows the defaults: no sun and sky ambient.
    World other;
    EXPECT_EQ(nullptr, other.System<RenderSystem>().Settings().Sun().get());
    EXPECT_EQ(AmbientMode::Skybox, other.System<RenderSystem>().Settings().GetAmbientMode());
}

TEST(RenderSettings, SkyAmbientIsCapturedByUpdateEnvironmentFlatAndTrilightApplyAtOnce) {
    RenderSettings settings;
    const Color black = Color::Black();
    EXPECT_EQ((AmbientLight{black, black, black}), settings.Ambient());  // sky mode without a sky

    auto day = std::make_shared<SkyMaterial>(
        SkyMaterial{"Day", {0.2f, 0.4f, 1.f, 1}, {0.9f, 0.9f, 0.9f, 1}, {0.4f, 0.3f, 0.2f, 1}});
    auto dusk = std::make_shared<SkyMaterial>(
        SkyMaterial{"Dusk", {0.3f, 0.1f, 0.4f, 1}, {1.f, 0.5f, 0.2f, 1}, {0.1f, 0.1f, 0.1f, 1}});
    settings.SetSkybox(day);
    // Setting a sky does not touch the ambient light; it stays black until the next capture.
    EXPECT_EQ((AmbientLight{black, black, black}), settings.Ambient());
    const unsigned version = settings.EnvironmentVersion();
    settings.UpdateEnvironment();
    EXPECT_EQ(version + 1, settings.EnvironmentVersion());
    // The capture maps top, horizon and bottom colour to the sky, equator and ground parts, in
    // that order, and raises the version by one.
    EXPECT_EQ((AmbientLight{day->topColor, day->horizonColor, day->bottomColor}), settings.Ambient());
    settings.SetSkybox(dusk);
    EXPECT_EQ(day->topColor, settings.Ambient().sky);
    settings.UpdateEnvironment();
    EXPECT_EQ(dusk->horizonColor, settings.Ambient().equator);

    const Color white = Color::White();
    settings.SetAmbientMode(AmbientMode::Flat);
    settings.SetAmbientLightColor(white);
    // Flat mode uses the one colour for all three parts, with no UpdateEnvironment call.
    EXPECT_EQ((AmbientLight{white, white, white}), settings.Ambient());
    settings.SetAmbientMode(AmbientMode::Trilight);
    settings.SetAmbientEquatorColor({0.5f, 0.5f, 0.5f, 1.f});
    settings.SetAmbientGroundColor({0.1f, 0.f, 0.f, 1.f});
    // Trilight takes its sky part from the same ambient light colour that flat mode uses, hence
    // the white left over from above.
    EXPECT_EQ((AmbientLight{white, {0.5f, 0.5f, 0.5f, 1.f}, {0.1f, 0.f, 0.f, 1.f}}), settings.Ambient());
    // The captured sky survives a trip through the other modes.
    settings.SetAmbientMode(AmbientMode::Skybox);
    EXPECT_EQ(dusk->topColor, settings.Ambient().sky);
}

}  // namespace
}  // namespace tidepool::engine
