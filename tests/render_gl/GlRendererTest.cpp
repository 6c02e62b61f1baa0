#include "render_gl/GlRenderer.h"

#include <cmath>
#include <set>

#include "engine/input/EventSystem.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/TextMesh.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/Text.h"
#include "tests/engine/ui/UiTestSupport.h"
#include "tests/render_gl/AllocationCounter.h"
#include "tests/render_gl/GlTestSupport.h"

namespace tidepool::render_gl::testing {
namespace {

using namespace engine;
using engine::testing::MakeCanvas;
using engine::testing::MakeImage;
using engine::testing::MakeRect;

constexpr int kSnapshotLayer = 8;

class GlRendererTest : public GlWorldTest {
protected:
    MeshRenderer& MakeMesh(PrimitiveMesh mesh, Vector3 position, Color color, int layer = 0) {
        GameObject& go = world.MainScene().CreateGameObject("mesh");
        go.transform().SetPosition(position);
        go.SetLayer(layer);
        MeshRenderer& meshRenderer = go.AddComponent<MeshRenderer>(mesh);
        meshRenderer.SetColor(color);
        return meshRenderer;
    }
    Light& MakeSun(Vector3 euler, float intensity) {
        GameObject& go = world.MainScene().CreateGameObject("sun");
        go.transform().SetEulerAngles(euler);
        Light& light = go.AddComponent<Light>();
        light.SetIntensity(intensity);
        return light;
    }
    void FlatAmbient(Color color) {
        RenderSettings& settings = world.System<RenderSystem>().Settings();
        settings.SetAmbientMode(AmbientMode::Flat);
        settings.SetAmbientLightColor(color);
    }
    // The engine's lighting of a white-lit surface: albedo times (ambient + sun colour times the cosine).
    static Rgb Lit(Color albedo, float ambient, const Light& sun, Vector3 normal) {
        const float diffuse =
            std::max(glm::dot(normal, -glm::normalize(sun.Direction())), 0.f) * sun.Intensity();
        const float light = ambient + diffuse;
        return ToRgb({albedo.r * light, albedo.g * light, albedo.b * light, 1});
    }
};

// The demo scene's essentials: a lit world under a sky, a second camera drawing a culled layer into a render
// texture, and a UI canvas with an image, a text and a raw image showing that texture.
TEST_F(GlRendererTest, ScreenshotShowsWorldUiAndRenderTexture) {
    auto sky = std::make_shared<SkyMaterial>();
    world.System<RenderSystem>().Settings().SetSkybox(sky);
    FlatAmbient({0.3f, 0.3f, 0.3f, 1});
    const Light& sun = MakeSun({35, 20, 0}, 0.8f);
    Camera& main = MakeCamera("Main", {0, 1, -10});
    main.gameObject().SetTag(Camera::kMainCameraTag);
    main.SetCullingMask(Layers::kEverything & ~(1u << kSnapshotLayer));
    const Color red{0.9f, 0.1f, 0.1f, 1}, blue{0.1f, 0.2f, 0.9f, 1}, magenta{0.9f, 0.1f, 0.9f, 1};
    MakeMesh(PrimitiveMesh::Cube, {-1.5f, 2.5f, 0}, red);
    MakeMesh(PrimitiveMesh::Sphere, {1.5f, -1.f, 0}, blue);
    MakeMesh(PrimitiveMesh::Cube, {0, 0.7f, 20}, magenta, kSnapshotLayer);

    Camera& snapshot = MakeCamera("Snapshot", {0, 0, 17});
    snapshot.SetOrthographic(true);
    snapshot.SetOrthographicSize(1.5f);
    snapshot.SetCullingMask(1u << kSnapshotLayer);
    snapshot.SetClearFlags(CameraClearFlags::SolidColor);
    snapshot.SetBackgroundColor({1, 1, 0, 1});
    auto texture = std::make_shared<RenderTexture>(128, 128);
    snapshot.SetTargetTexture(texture);

    Canvas& canvas = MakeCanvas(world);
    const Color orange{1, 0.5f, 0, 1};
    GameObject& panel = MakeImage(canvas.gameObject(), "Panel", {20, 20, 220, 120});
    panel.GetComponent<Image>()->SetColor(orange);
    GameObject& label = MakeRect(panel, "Label", {0, 0, 220, 120});
    Text& text = label.AddComponent<Text>();
    text.SetText("Tidepool");
    text.SetFontSize(40);
    text.SetAlignment(Text::Anchor::MiddleCenter);
    GameObject& shown = MakeRect(canvas.gameObject(), "Shown", {300, 20, 200, 200});
    shown.AddComponent<RawImage>().SetTexture(texture.get());

    const Picture picture = Shoot();
    ASSERT_EQ(540, picture.Width());
    ASSERT_EQ(960, picture.Height());

    // Not blank: a grid of samples finds many colours.
    std::set<int> colours;
    for (int y = 0; y < 960; y += 40)
        for (int x = 0; x < 540; x += 30) {
            const Rgb c = picture.At(x, y);
            colours.insert(c.r << 16 | c.g << 8 | c.b);
        }
    EXPECT_GT(colours.size(), 10u);

    // The red cube's front face (facing -Z, towards the camera) where the camera projects it, lit exactly.
    const Vector3 cubeFace = main.WorldToScreenPoint({-1.5f, 2.5f, -0.5f});
    EXPECT_TRUE(Near(Lit(red, 0.3f, sun, {0, 0, -1}), picture.At(Vector2(cubeFace)), 3));
    EXPECT_TRUE(Dominant('b', picture.At(Vector2(main.WorldToScreenPoint({1.5f, -1.f, -0.5f})))));
    // The magenta cube is on a layer the main camera does not see: the sky shows there.
    EXPECT_FALSE(Dominant('r', picture.At(Vector2(main.WorldToScreenPoint({0, 0.7f, 19.5f})))));

    // The sky: its colour follows the height of the view ray above the horizon, overhead at the top.
    for (const float y : {950.f, 600.f}) {
        const Ray ray = main.ScreenPointToRay(Vector2{270.f, y});
        const float t = std::pow(std::abs(ray.direction.y), 0.6f);
        const glm::vec3 expected =
            glm::mix(glm::vec3(sky->horizonColor.r, sky->horizonColor.g, sky->horizonColor.b),
                     glm::vec3(sky->topColor.r, sky->topColor.g, sky->topColor.b), t);
        EXPECT_TRUE(
            Near(ToRgb({expected.x, expected.y, expected.z, 1}), picture.At(270, static_cast<int>(y)), 3))
            << "at y " << y;
    }

    // The panel's colour inside its screen rect, and white glyphs of its label in the middle of it.
    const Rect panelRect = RectTransform::Of(panel).ScreenRect();
    EXPECT_TRUE(Near(ToRgb(orange), picture.At(Vector2{panelRect.x + 4, panelRect.y + 4}), 2));
    int white = 0;
    for (int y = static_cast<int>(panelRect.y); y < static_cast<int>(panelRect.y + panelRect.height); ++y)
        for (int x = static_cast<int>(panelRect.x); x < static_cast<int>(panelRect.x + panelRect.width);
             ++x) {
            const Rgb c = picture.At(x, y);
            white += c.r > 240 && c.g > 240 && c.b > 240;
        }
    EXPECT_GT(white, 300);
    EXPECT_TRUE(Near(ToRgb(orange), picture.At(Vector2{panelRect.x + 110, panelRect.y + 110}), 2))
        << "the text stays in the middle band";

    // The raw image shows the snapshot camera's picture, upright: yellow background, the magenta cube in the
    // upper half where the orthographic projection puts it.
    const Rect shownRect = RectTransform::Of(shown).ScreenRect();
    const auto inShown = [&](Vector3 viewport) {
        return Vector2{shownRect.x + viewport.x * shownRect.width,
                       shownRect.y + viewport.y * shownRect.height};
    };
    EXPECT_TRUE(Near({255, 255, 0}, picture.At(inShown({0.1f, 0.1f, 0})), 3));
    EXPECT_TRUE(Near({255, 255, 0}, picture.At(inShown({0.5f, 0.3f, 0})), 3));
    const Vector3 cubeInTexture = snapshot.WorldToViewportPoint({0, 0.7f, 19.5f});
    EXPECT_NEAR(0.733f, cubeInTexture.y, 0.01f);
    const Rgb cubeShown = picture.At(inShown(cubeInTexture));
    EXPECT_TRUE(Near(Lit(magenta, 0.3f, sun, {0, 0, -1}), cubeShown, 3));

    // Read back on demand, the texture's pixels are the same picture, bottom row first.
    ASSERT_TRUE(renderer->ReadPixels(*texture));
    ASSERT_EQ(128u * 128u * 4u, texture->Pixels().size());
    const auto texel = [&](Vector3 viewport) {
        const size_t i =
            (static_cast<size_t>(viewport.y * 128) * 128 + static_cast<size_t>(viewport.x * 128)) * 4;
        return Rgb{texture->Pixels()[i], texture->Pixels()[i + 1], texture->Pixels()[i + 2]};
    };
    EXPECT_TRUE(Near({255, 255, 0}, texel({0.5f, 0.3f, 0}), 1));
    EXPECT_TRUE(Near(cubeShown, texel(cubeInTexture), 3));
}

// Lighting by table: a grey quad facing the camera, under different suns and ambient settings.
TEST_F(GlRendererTest, PrimitivesAreLitBySunAndAmbient) {
    Camera& camera = MakeCamera("Camera", {0, 0, -3});
    camera.SetClearFlags(CameraClearFlags::SolidColor);
    const Color grey{0.5f, 0.5f, 0.5f, 1};
    MeshRenderer& quad = MakeMesh(PrimitiveMesh::Quad, {0, 0, 0}, grey);
    quad.transform().SetLocalScale({3, 3, 1});
    Light& sun = MakeSun({0, 0, 0}, 1);
    RenderSettings& settings = world.System<RenderSystem>().Settings();
    struct Case {
        const char* name;
        Vector3 sunEuler;
        float intensity;
        AmbientMode mode;
        Color ambientSky, ambientEquator;
        Rgb expected;
    };
    const Color dim{0.2f, 0.2f, 0.2f, 1}, warm{0.4f, 0.2f, 0.f, 1};
    const Case cases[] = {
        // Sun along +Z, straight onto the quad's -Z face: 0.5 * (0.2 + 0.6).
        {"head-on", {0, 0, 0}, 0.6f, AmbientMode::Flat, dim, dim, ToRgb({0.4f, 0.4f, 0.4f, 1})},
        // 60 degrees off: the cosine halves the sun.
        {"slanted", {0, 60, 0}, 0.6f, AmbientMode::Flat, dim, dim, ToRgb({0.25f, 0.25f, 0.25f, 1})},
        // From behind the quad: ambient only.
        {"behind", {0, 180, 0}, 1.f, AmbientMode::Flat, warm, warm, ToRgb({0.2f, 0.1f, 0.f, 1})},
        // Trilight: a sideways-facing surface takes the equator colour.
        {"trilight", {0, 180, 0}, 1.f, AmbientMode::Trilight, dim, warm, ToRgb({0.2f, 0.1f, 0.f, 1})},
    };
    for (const Case& c : cases) {
        sun.transform().SetEulerAngles(c.sunEuler);
        sun.SetIntensity(c.intensity);
        settings.SetAmbientMode(c.mode);
        settings.SetAmbientLightColor(c.ambientSky);
        settings.SetAmbientEquatorColor(c.ambientEquator);
        const Picture picture = Shoot(1);
        EXPECT_TRUE(Near(c.expected, picture.At(270, 480), 2)) << c.name;
    }
    // Turned away from the camera, the one-sided quad is culled: the background shows.
    quad.transform().SetEulerAngles({0, 180, 0});
    EXPECT_TRUE(Near(ToRgb(camera.BackgroundColor()), Shoot(1).At(270, 480), 1));
    // Mirrored by a negative scale it still shows its front (the winding flips with the mirror).
    quad.transform().SetEulerAngles({0, 0, 0});
    quad.transform().SetLocalScale({-3, 3, 1});
    EXPECT_TRUE(Near(ToRgb({0.2f, 0.1f, 0.f, 1}), Shoot(1).At(270, 480), 2));
}

// Cameras draw by depth into their viewport rects with their own clear flags; screen size changes reach
// the offscreen screen.
TEST_F(GlRendererTest, CamerasDrawIntoTheirRectsByDepth) {
    FlatAmbient({1, 1, 1, 1});
    Camera& back = MakeCamera("Back", {0, 0, -5});
    back.SetClearFlags(CameraClearFlags::SolidColor);
    back.SetBackgroundColor({0, 0, 1, 1});
    MakeMesh(PrimitiveMesh::Cube, {0, 0, 0}, {0, 1, 0, 1});
    Camera& inset = MakeCamera("Inset", {0, 0, -5});
    inset.SetDepth(1);
    inset.SetViewportRect({0.5f, 0.5f, 0.5f, 0.5f});
    inset.SetClearFlags(CameraClearFlags::SolidColor);
    inset.SetBackgroundColor({1, 0, 0, 1});
    inset.SetCullingMask(0);
    // Depth only: draws the cube over what the back camera left, without clearing the colour.
    Camera& overlay = MakeCamera("Overlay", {0, 0, -5});
    overlay.SetDepth(2);
    overlay.SetViewportRect({0.f, 0.f, 0.5f, 0.5f});
    overlay.SetClearFlags(CameraClearFlags::Depth);

    world.Screen() = {400, 600, 160};
    const Picture picture = Shoot(1);
    ASSERT_EQ(400, picture.Width());
    ASSERT_EQ(600, picture.Height());
    // The back camera's cube spans x 142..258, y 242..358 of the screen.
    EXPECT_TRUE(Near({0, 0, 255}, picture.At(10, 590), 0));   // top left: the back camera's background
    EXPECT_TRUE(Near({0, 255, 0}, picture.At(150, 350), 0));  // and its cube
    EXPECT_TRUE(Near({255, 0, 0}, picture.At(390, 590), 0));  // top right: the inset, drawn later
    EXPECT_TRUE(Near({255, 0, 0}, picture.At(250, 350), 0));  // over the back camera's cube
    EXPECT_TRUE(Near({0, 0, 255}, picture.At(10, 10), 0));    // bottom left: the overlay kept the colour
    EXPECT_TRUE(Near({0, 0, 255}, picture.At(60, 150), 0));
    EXPECT_TRUE(Near({0, 255, 0}, picture.At(Vector2(overlay.WorldToScreenPoint({0, 0, -0.5f}))), 0));
    EXPECT_EQ((Vector3{100, 150, 4.5f}), overlay.WorldToScreenPoint({0, 0, -0.5f}));
}

// Fills, canvas group alpha, sorting order and the pressed look of a button.
TEST_F(GlRendererTest, UiFillsGroupsOrderAndPressedButtons) {
    MakeCamera("Camera", {0, 0, -5}).SetClearFlags(CameraClearFlags::SolidColor);
    Canvas& canvas = MakeCanvas(world, "Canvas", 0);
    const auto image = [&](GameObject& parent, Rect place, Color color) -> Image& {
        Image& img = *MakeImage(parent, "image", place).GetComponent<Image>();
        img.SetColor(color);
        return img;
    };
    image(canvas.gameObject(), {0, 0, 540, 960}, Color::Black());
    Image& horizontal = image(canvas.gameObject(), {20, 800, 200, 100}, {1, 0, 0, 1});
    horizontal.SetType(Image::Type::Filled);
    horizontal.SetFillMethod(Image::FillMethod::Horizontal);
    horizontal.SetFillAmount(0.25f);
    Image& radial = image(canvas.gameObject(), {300, 700, 200, 200}, {0, 1, 0, 1});
    radial.SetType(Image::Type::Filled);
    radial.SetFillMethod(Image::FillMethod::Radial360);
    radial.SetFillOrigin(2);  // from the top, clockwise: a quarter covers the top-right quadrant
    radial.SetFillAmount(0.25f);
    GameObject& faded = MakeRect(canvas.gameObject(), "faded", {20, 500, 200, 100});
    faded.AddComponent<CanvasGroup>().SetAlpha(0.5f);
    image(faded, {0, 0, 200, 100}, {1, 1, 1, 1});
    GameObject& buttonObject = MakeImage(canvas.gameObject(), "button", {300, 400, 200, 100});
    buttonObject.GetComponent<Image>()->SetColor(Color::White());
    buttonObject.AddComponent<Button>();
    // A canvas with a higher sorting order covers the first even though it was enabled earlier... or later.
    Canvas& top = MakeCanvas(world, "Top", 5);
    image(top.gameObject(), {20, 20, 100, 100}, {0, 0, 1, 1});
    image(canvas.gameObject(), {20, 20, 100, 100}, {1, 1, 0, 1});

    Picture picture = Shoot(1);
    EXPECT_TRUE(Near({255, 0, 0}, picture.At(30, 850), 1));
    EXPECT_TRUE(Near({0, 0, 0}, picture.At(80, 850), 1)) << "past a quarter of the width";
    EXPECT_TRUE(Near({0, 255, 0}, picture.At(450, 850), 1)) << "top right quadrant";
    EXPECT_TRUE(Near({0, 0, 0}, picture.At(350, 850), 1)) << "top left quadrant";
    EXPECT_TRUE(Near({0, 0, 0}, picture.At(450, 750), 1)) << "bottom right quadrant";
    EXPECT_TRUE(Near({128, 128, 128}, picture.At(120, 550), 2)) << "half alpha over black";
    EXPECT_TRUE(Near({0, 0, 255}, picture.At(70, 70), 1)) << "the higher sorting order on top";
    EXPECT_TRUE(Near({255, 255, 255}, picture.At(400, 450), 1));

    world.System<EventSystem>().PointerDown(0, {400, 450});
    picture = Shoot(1);
    EXPECT_TRUE(Near({200, 200, 200}, picture.At(400, 450), 2)) << "pressed";
    world.System<EventSystem>().PointerUp(0, {400, 450});
    // A touch that lifts leaves the button with its finger: back to normal.
    EXPECT_TRUE(Near({255, 255, 255}, Shoot(1).At(400, 450), 0)) << "released";
}

// Images drawn as the procedural sprite they name: a shape inside their rect in their tint, second tones a
// darker tint, anything unknown a plain rect; a held button darkens its sprite as it darkens a plain one.
TEST_F(GlRendererTest, ImagesDrawTheProceduralSpriteTheyName) {
    MakeCamera("Camera", {0, 0, -5}).SetClearFlags(CameraClearFlags::SolidColor);
    Canvas& canvas = MakeCanvas(world, "Canvas", 0);
    MakeImage(canvas.gameObject(), "backdrop", {0, 0, 540, 960})
        .GetComponent<Image>()
        ->SetColor(Color::Black());
    const auto sprite = [&](const char* name, Rect place, Color color) -> GameObject& {
        GameObject& go = MakeImage(canvas.gameObject(), name, place);
        go.GetComponent<Image>()->SetSprite(name);
        go.GetComponent<Image>()->SetColor(color);
        return go;
    };
    const Color red{1, 0, 0, 1};
    sprite("circle", {20, 740, 200, 200}, red);
    sprite("no_such_sprite", {300, 740, 200, 200}, red);
    sprite("ring", {20, 500, 200, 200}, red);
    sprite("restart", {300, 500, 200, 200}, red);
    sprite("button", {20, 300, 300, 150}, Color::White()).AddComponent<Button>();
    sprite("coin", {350, 300, 150, 150}, Color::White());
    sprite("hand", {20, 20, 180, 220}, Color::White());

    const Picture picture = Shoot(1);
    const Rgb edge = picture.At(190, 910);  // on the circle's edge up and to the right: partly covered
    EXPECT_GT(edge.r, 0);
    EXPECT_LT(edge.r, 255);
    struct Pixel {
        int x, y;
        Rgb expected;
        int tolerance;
        const char* what;
    };
    const Pixel pixels[] = {
        {120, 840, {255, 0, 0}, 1, "the circle's centre"},
        {30, 750, {0, 0, 0}, 1, "outside the circle, inside its rect"},
        {305, 745, {255, 0, 0}, 1, "an unknown name fills its whole rect"},
        {120, 600, {0, 0, 0}, 1, "the ring's hole"},
        {120, 680, {255, 0, 0}, 1, "the ring"},
        {400, 600, {0, 0, 0}, 1, "the middle of the restart arrow"},
        {400, 538, {255, 0, 0}, 1, "the bottom of its circle"},
        {444, 644, {0, 0, 0}, 1, "its gap, up and to the right"},
        {170, 400, {255, 255, 255}, 1, "the button's face"},
        {170, 305, {179, 179, 179}, 2, "the button's lip"},
        {21, 301, {0, 0, 0}, 1, "a rounded corner"},
        {425, 375, {255, 255, 255}, 1, "the coin's face"},
        {425, 302, {158, 158, 158}, 2, "the coin's rim"},
        {74, 170, {255, 255, 255}, 1, "the pointing finger"},
        {190, 230, {0, 0, 0}, 1, "beside the finger"},
    };
    for (const Pixel& p : pixels) EXPECT_TRUE(Near(p.expected, picture.At(p.x, p.y), p.tolerance)) << p.what;

    world.System<EventSystem>().PointerDown(0, {170, 400});
    EXPECT_TRUE(Near({200, 200, 200}, Shoot(1).At(170, 400), 2)) << "pressed";
    world.System<EventSystem>().PointerUp(0, {170, 400});
    EXPECT_TRUE(Near({255, 255, 255}, Shoot(1).At(170, 400), 1)) << "released";
}

// A camera rendered once into a texture (a snapshot) keeps its picture on show after it is disabled, and a
// texture that is destroyed takes its picture with it.
TEST_F(GlRendererTest, SnapshotPictureStaysAfterItsCameraStops) {
    FlatAmbient({1, 1, 1, 1});
    MakeCamera("Screen", {0, 0, -5}).SetCullingMask(0);
    MakeMesh(PrimitiveMesh::Sphere, {0, 0, 0}, {0, 1, 0, 1}, kSnapshotLayer);
    Camera& snapshot = MakeCamera("Snapshot", {0, 0, -5});
    snapshot.SetCullingMask(1u << kSnapshotLayer);
    snapshot.SetClearFlags(CameraClearFlags::SolidColor);
    snapshot.SetBackgroundColor({1, 0, 1, 1});
    auto texture = std::make_shared<RenderTexture>(270, 480);
    texture->SetFilter(FilterMode::Point);
    snapshot.SetTargetTexture(texture);
    snapshot.SetEnabled(false);
    Canvas& canvas = MakeCanvas(world);
    GameObject& shown = MakeRect(canvas.gameObject(), "Shown", {0, 0, 540, 960});
    RawImage& raw = shown.AddComponent<RawImage>();
    raw.SetTexture(texture.get());

    EXPECT_FALSE(renderer->ReadPixels(*texture)) << "nothing drew into it yet";
    snapshot.Render();
    Picture picture = Shoot(5);
    EXPECT_TRUE(Near({255, 0, 255}, picture.At(20, 20), 0));
    EXPECT_TRUE(Near({0, 255, 0}, picture.At(270, 480), 0));
    EXPECT_EQ(1u, texture->RenderCount());

    raw.SetTexture(nullptr);
    texture.reset();
    snapshot.SetTargetTexture(nullptr);
    picture = Shoot(1);
    EXPECT_FALSE(Near({255, 0, 255}, picture.At(20, 20), 0));
}

// 3D text faces a camera looking down +Z and reads left to right; particles draw as round billboards.
TEST_F(GlRendererTest, TextMeshesAndParticlesDraw) {
    Camera& camera = MakeCamera("Camera", {0, 0, -10});
    camera.SetClearFlags(CameraClearFlags::SolidColor);
    camera.SetBackgroundColor(Color::Black());
    GameObject& textObject = world.MainScene().CreateGameObject("text");
    textObject.transform().SetPosition({-2, 3, 0});
    TextMesh& text = textObject.AddComponent<TextMesh>();
    text.SetText("IIIIIIII");
    text.SetColor({1, 1, 0, 1});
    text.SetAnchor(TextMesh::Anchor::MiddleLeft);
    GameObject& emitter = world.MainScene().CreateGameObject("emitter");
    emitter.transform().SetPosition({0, -3, 0});
    ParticleSystem& particles = emitter.AddComponent<ParticleSystem>();
    particles.SetStartSpeed(0);
    particles.SetShapeRadius(0);
    particles.SetStartSize(1.f);
    particles.SetStartColor({0, 1, 1, 1});
    particles.SetEmissionRate(30);

    const Picture picture = Shoot(10);
    ASSERT_GT(particles.ParticleCount(), 0);
    EXPECT_TRUE(Near({0, 255, 255}, picture.At(Vector2(camera.WorldToScreenPoint({0, -3, 0}))), 2));
    // Just inside the particle's square but outside its round shape: dark.
    EXPECT_TRUE(Near({0, 0, 0}, picture.At(Vector2(camera.WorldToScreenPoint({0.47f, -2.53f, 0}))), 10));
    // The text runs to the right of its anchor, along the anchor's line.
    int yellowRight = 0, yellowLeft = 0;
    const Vector3 anchor = camera.WorldToScreenPoint({-2, 3, 0});
    for (int dx = -60; dx < 60; ++dx)
        for (int dy = -10; dy <= 10; ++dy) {
            const Rgb c = picture.At(static_cast<int>(anchor.x) + dx, static_cast<int>(anchor.y) + dy);
            const bool yellow = c.r > 200 && c.g > 200 && c.b < 60;
            (dx < 0 ? yellowLeft : yellowRight) += yellow;
        }
    EXPECT_GT(yellowRight, 100);
    EXPECT_EQ(0, yellowLeft);
}

// Once its buffers have grown, drawing a frame of every kind of thing allocates nothing.
TEST_F(GlRendererTest, SteadyFramesAllocateNothing) {
    world.System<RenderSystem>().Settings().SetSkybox(std::make_shared<SkyMaterial>());
    MakeSun({40, 30, 0}, 1);
    MakeCamera("Main", {0, 1, -10});
    Camera& second = MakeCamera("Second", {0, 5, 0}, {90, 0, 0});
    auto texture = std::make_shared<RenderTexture>(64, 64);
    second.SetTargetTexture(texture);
    MakeMesh(PrimitiveMesh::Capsule, {0, 0, 0}, {1, 0, 0, 1});
    MakeMesh(PrimitiveMesh::Cube, {1, 0, -1}, {0, 0, 1, 0.5f});
    MakeMesh(PrimitiveMesh::Cube, {-1, 0, -2}, {0, 1, 0, 0.5f});
    world.MainScene().CreateGameObject("text").AddComponent<TextMesh>().SetText("3D text");
    world.MainScene().CreateGameObject("particles").AddComponent<ParticleSystem>();
    Canvas& canvas = MakeCanvas(world);
    MakeCanvas(world, "Second canvas", -1);
    GameObject& panel = MakeImage(canvas.gameObject(), "panel", {0, 0, 300, 200});
    panel.AddComponent<Button>();
    panel.AddComponent<CanvasGroup>().SetAlpha(0.8f);
    MakeRect(panel, "label", {0, 0, 300, 200}).AddComponent<Text>().SetText("A label that wraps over lines");
    MakeRect(canvas.gameObject(), "raw", {300, 0, 200, 200})
        .AddComponent<RawImage>()
        .SetTexture(texture.get());
    world.RunFrames(30);
    const std::size_t before = AllocationCount();
    for (int i = 0; i < 30; ++i) renderer->RenderFrame(world);
    EXPECT_EQ(before, AllocationCount());
    EXPECT_GT(renderer->LastFrameStats().meshesDrawn, 3);
}

}  // namespace
}  // namespace tidepool::render_gl::testing
