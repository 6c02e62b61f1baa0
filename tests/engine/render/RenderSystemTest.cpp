/*
 * Exercises the render system's bookkeeping without drawing any pixels. Cameras, renderers, lights
 * and canvases join its lists when they become active and enabled and leave when they are
 * disabled, deactivated or destroyed. The tests read those lists, the camera order, the chosen sun
 * and the render count of target textures. Where the drawing order itself matters, a recording
 * renderer takes the place of the default one and notes the camera names.
 */
#include "engine/render/RenderSystem.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/TextMesh.h"
#include "engine/ui/Canvas.h"

namespace tidepool::engine {
namespace {

// Writes down which cameras it drew, by object name.
class RecordingRenderer final : public Renderer {
public:
    // The list is borrowed from the test, so it has to outlive the last frame drawn.
    explicit RecordingRenderer(std::vector<std::string>& drawn) : _drawn(drawn) {}

protected:
    void DrawCamera(Camera& camera) override { _drawn.push_back(camera.gameObject().Name()); }

private:
    std::vector<std::string>& _drawn;
};

class RenderSystemTest : public ::testing::Test {
protected:
    // The depth is set after the component has been added, so the camera order must follow a later
    // change of depth and not just the value at creation.
    Camera& MakeCamera(const std::string& name, float depth, std::string tag = "Untagged") {
        GameObject& go = world.MainScene().CreateGameObject(name);
        go.SetTag(std::move(tag));
        Camera& cam = go.AddComponent<Camera>();
        cam.SetDepth(depth);
        return cam;
    }
    std::vector<std::string> Names(const std::vector<Camera*>& cameras) {
        std::vector<std::string> names;
        for (const Camera* cam : cameras) names.push_back(cam->gameObject().Name());
        return names;
    }

    World world;
};

TEST_F(RenderSystemTest, MainCameraAndAllCameras) {
    EXPECT_EQ(nullptr, Camera::Main(world));
    EXPECT_TRUE(Camera::AllCameras(world).empty());

    Camera& ui = MakeCamera("ui", 10.f);
    Camera& game = MakeCamera("game", 0.f, Camera::kMainCameraTag);
    MakeCamera("back", -1.f);
    MakeCamera("second", 0.f);
    EXPECT_EQ(&game, Camera::Main(world));
    // Lower depth comes first. "game" and "second" share depth 0 and keep the order in which they
    // were enabled.
    EXPECT_EQ((std::vector<std::string>{"back", "game", "second", "ui"}), Names(Camera::AllCameras(world)));

    // A tagged camera that draws earlier wins; disabled and inactive ones are not there at all.
    Camera& early = MakeCamera("early", -5.f, Camera::kMainCameraTag);
    EXPECT_EQ(&early, Camera::Main(world));
    early.SetEnabled(false);
    EXPECT_EQ(&game, Camera::Main(world));
    game.gameObject().SetActive(false);
    // The only tagged cameras left are disabled or inactive, and untagged ones do not stand in as
    // the main camera.
    EXPECT_EQ(nullptr, Camera::Main(world));
    EXPECT_EQ((std::vector<std::string>{"back", "second", "ui"}), Names(Camera::AllCameras(world)));

    // Depth changes re-sort; re-enabling puts a camera after the others of its depth.
    ui.SetDepth(-2.f);
    game.gameObject().SetActive(true);
    // "game" was created before "second" but now follows it, because its reactivation came later.
    EXPECT_EQ((std::vector<std::string>{"ui", "back", "second", "game"}), Names(Camera::AllCameras(world)));
}

TEST_F(RenderSystemTest, FrameDrawsTextureCamerasFirstThenScreenCamerasByDepth) {
    std::vector<std::string> drawn;
    world.System<RenderSystem>().SetRenderer(std::make_unique<RecordingRenderer>(drawn));
    MakeCamera("screen0", 0.f);
    MakeCamera("screen-1", -1.f);
    MakeCamera("texture5", 5.f).SetTargetTexture(std::make_shared<RenderTexture>(64, 64));
    MakeCamera("texture-3", -3.f).SetTargetTexture(std::make_shared<RenderTexture>(64, 64));
    // With the lowest depth of all, this camera would head its group if disabled cameras were
    // drawn.
    MakeCamera("off", -9.f).SetEnabled(false);
    world.RunFrames(1);
    // The kind of target counts before depth: "texture5" has the highest depth and still precedes
    // both screen cameras. Depth then sorts within each group.
    EXPECT_EQ((std::vector<std::string>{"texture-3", "texture5", "screen-1", "screen0"}), drawn);
}

TEST_F(RenderSystemTest, CameraRenderMarksItsTargetThroughTheNullRenderer) {
    auto texture = std::make_shared<RenderTexture>(540, 960, 16, RenderTextureFormat::ARGB32);
    Camera& snapshot = MakeCamera("snapshot", 0.f);
    snapshot.SetEnabled(false);
    snapshot.SetTargetTexture(texture);
    world.RunFrames(2);
    EXPECT_EQ(0u, texture->RenderCount());
    // A RenderTexture starts out uncreated, and frames in which its camera is disabled leave it
    // that way.
    EXPECT_FALSE(texture->IsCreated());

    // Once, now, although the camera is disabled; the texture is created on the way.
    snapshot.Render();
    EXPECT_EQ(1u, texture->RenderCount());
    EXPECT_TRUE(texture->IsCreated());
    world.RunFrames(2);
    EXPECT_EQ(1u, texture->RenderCount());

    // Enabled, it draws into the texture every frame until it is disabled again.
    snapshot.SetEnabled(true);
    world.RunFrames(3);
    // One explicit Render() plus three enabled frames.
    EXPECT_EQ(4u, texture->RenderCount());
    snapshot.SetEnabled(false);
    world.RunFrames(3);
    EXPECT_EQ(4u, texture->RenderCount());

    // A camera without a texture draws to the screen and marks nothing.
    MakeCamera("plain", 0.f).Render();
    EXPECT_EQ(4u, texture->RenderCount());
}

TEST_F(RenderSystemTest, SnapshotCameraCopiesTheViewWithoutTheUILayer) {
    Camera& target = MakeCamera("miniGame", 0.f);
    target.transform().SetPosition({1.f, 8.f, -6.f});
    target.transform().SetEulerAngles({50.f, 10.f, 0.f});
    target.SetOrthographic(true);
    target.SetOrthographicSize(7.5f);
    target.SetFieldOfView(40.f);

    Camera& snapshot = MakeCamera("snapshot", 0.f);
    // Matching the screen size gives both cameras the same aspect; otherwise the pixel comparison
    // at the end would not hold.
    snapshot.SetTargetTexture(std::make_shared<RenderTexture>(world.Screen().width, world.Screen().height));
    snapshot.transform().SetPositionAndRotation(target.transform().Position(), target.transform().Rotation());
    const int uiLayer = world.LayerNames().NameToLayer("UI");
    // The mask holds one bit per layer, so clearing the UI bit hides that layer and leaves the
    // others as the target camera has them.
    snapshot.SetCullingMask(target.CullingMask() & ~(1u << uiLayer));
    snapshot.SetOrthographic(target.Orthographic());
    snapshot.SetOrthographicSize(target.OrthographicSize());
    // The view is orthographic here, but the field of view is copied too, so that the snapshot
    // would also match a perspective camera.
    snapshot.SetFieldOfView(target.FieldOfView());

    GameObject& hud = world.MainScene().CreateGameObject("hud");
    hud.SetLayer(uiLayer);
    GameObject& prop = world.MainScene().CreateGameObject("prop");
    prop.SetLayer(world.LayerNames().NameToLayer("Water"));
    EXPECT_TRUE(target.Sees(hud));
    EXPECT_FALSE(snapshot.Sees(hud));
    EXPECT_TRUE(snapshot.Sees(prop));
    EXPECT_TRUE(snapshot.Sees(world.MainScene().CreateGameObject("default")));

    // The same picture: a screen-sized texture gives the same pixel for every world point.
    for (const Vector3 point : {Vector3{0.f, 0.f, 0.f}, Vector3{3.f, -1.f, 4.f}}) {
        const Vector3 a = target.WorldToScreenPoint(point), b = snapshot.WorldToScreenPoint(point);
        EXPECT_NEAR(a.x, b.x, 1e-3f);
        EXPECT_NEAR(a.y, b.y, 1e-3f);
        // For a screen point, z is the distance from the camera, so this also compares how far
        // away the point is.
        EXPECT_NEAR(a.z, b.z, 1e-3f);
    }
}

// All five components sit on one object, which lets the test tell a component's own enabled flag
// from the object's active state.
TEST_F(RenderSystemTest, ModelListsFollowEnableActiveAndDestroy) {
    RenderSystem& system = world.System<RenderSystem>();
    GameObject& go = world.MainScene().CreateGameObject("thing");
    MeshRenderer& mesh = go.AddComponent<MeshRenderer>(PrimitiveMesh::Sphere);
    TextMesh& text = go.AddComponent<TextMesh>();
    Light& light = go.AddComponent<Light>();
    ParticleSystem& particles = go.AddComponent<ParticleSystem>();
    Canvas& canvas = go.AddComponent<Canvas>();
    // The sizes are read anew on each call, in the order meshes, texts, lights, particle systems,
    // canvases; the expected lists below use the same order.
    auto counts = [&] {
        return std::vector<size_t>{system.MeshRenderers().size(), system.TextMeshes().size(),
                                   system.Lights().size(), system.ParticleSystems().size(),
                                   system.Canvases().size()};
    };
    EXPECT_EQ((std::vector<size_t>{1, 1, 1, 1, 1}), counts());
    EXPECT_EQ(&mesh, system.MeshRenderers()[0]);
    EXPECT_EQ(&text, system.TextMeshes()[0]);
    EXPECT_EQ(&canvas, system.Canvases()[0]);

    mesh.SetEnabled(false);
    light.SetEnabled(false);
    canvas.SetEnabled(false);
    EXPECT_EQ((std::vector<size_t>{0, 1, 0, 1, 0}), counts());
    mesh.SetEnabled(true);
    canvas.SetEnabled(true);
    go.SetActive(false);
    EXPECT_EQ((std::vector<size_t>{0, 0, 0, 0, 0}), counts());
    go.SetActive(true);
    // The light was disabled on its own before the object was switched off, so reactivating the
    // object does not bring it back.
    EXPECT_EQ((std::vector<size_t>{1, 1, 0, 1, 1}), counts());

    // Destroyed components leave at the end of the frame; the frames after must not touch them.
    world.Destroy(particles);
    world.RunFrames(1);
    EXPECT_EQ((std::vector<size_t>{1, 1, 0, 0, 1}), counts());
    world.Destroy(go);
    // The object goes at the end of the first frame; the second runs with the emptied lists.
    world.RunFrames(2);
    EXPECT_EQ((std::vector<size_t>{0, 0, 0, 0, 0}), counts());
}

TEST_F(RenderSystemTest, SunIsTheSettingsSunOrTheBrightestLight) {
    RenderSystem& system = world.System<RenderSystem>();
    // No light and no chosen sun gives null, so callers have to allow for it.
    EXPECT_EQ(nullptr, system.Sun());
    auto makeLight = [&](const char* name, float intensity) -> Light& {
        Light& light = world.MainScene().CreateGameObject(name).AddComponent<Light>();
        light.SetIntensity(intensity);
        return light;
    };
    Light& dim = makeLight("dim", 0.5f);
    Light& bright = makeLight("bright", 1.2f);
    // Without a sun in the settings, intensity decides: 1.2 beats 0.5 although "dim" was created
    // first.
    EXPECT_EQ(&bright, system.Sun());

    system.Settings().SetSun(&dim);
    EXPECT_EQ(&dim, system.Sun());
    // A sun that is switched off lights nothing; the other lights do not stand in for it.
    dim.gameObject().SetActive(false);
    EXPECT_EQ(nullptr, system.Sun());
    world.Destroy(dim.gameObject());
    world.RunFrames(1);
    // Destroying the light empties the reference held by the settings, which counts as no sun
    // chosen, so the brightest light is used again. A light that is merely inactive keeps the
    // reference, and with it the null result above.
    EXPECT_FALSE(system.Settings().Sun());
    EXPECT_EQ(&bright, system.Sun());
}

}  // namespace
}  // namespace tidepool::engine
