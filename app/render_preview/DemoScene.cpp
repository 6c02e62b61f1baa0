/*
 * Fills a world's main scene with a fixed demonstration: first a lit 3D beach with two cameras,
 * then a canvas drawn over it. The order matters, because the UI half looks up the top camera by
 * name and shows the texture that camera renders into. Small helpers create an object, configure
 * it and return a reference, so callers can go on adding components or setting its layer. Motion
 * comes from behaviours that compute their state from the world's clock on each update, while the
 * button's label changes through its click subscription.
 */
#include "app/render_preview/DemoScene.h"

#include <memory>
#include <string>

#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/TextMesh.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace tidepool::app {
namespace {

using namespace engine;

// A layer index, used as bit 9 of a culling mask. The main camera clears that bit and the marker
// is put on this layer, so both must use the same number or the marker shows up in the main
// picture.
constexpr int kTopViewLayer = 9;

// Turns its object at a steady rate, so the preview shows frames really change.
class Spinner final : public Behaviour {
public:
    float degreesPerSecond = 45;

protected:
    void Update() override {
        // The angle comes from the total time and not from a per-frame step, so the frame rate
        // does not affect it: at 45 degrees a second, 2 seconds give 90 degrees and a full turn
        // takes 8. The 15 degree tilt is constant.
        transform().SetEulerAngles({15.f, world().Time().Time() * degreesPerSecond, 0.f});
    }
};

// Runs a fill from empty to full every few seconds.
class FillCycle final : public Behaviour {
public:
    float seconds = 4;

protected:
    void Update() override {
        Image* image = GetComponent<Image>();
        const float t = world().Time().Time() / seconds;
        // Dropping the whole part leaves the position within the current cycle, from 0 up to but
        // not including 1: with seconds at 4, a time of 10 gives 2.5 and so a fill of 0.5. This
        // relies on seconds being above zero and on time not being negative.
        image->SetFillAmount(t - static_cast<float>(static_cast<int>(t)));
    }
};

// Keeps the button's click subscription on the button's own object, so the handler dies with it.
class TapCounter final : public Behaviour {
public:
    Subscription subscription;
    int taps = 0;
};

MeshRenderer& Primitive(World& world, const char* name, PrimitiveMesh mesh, Vector3 position, Color color,
                        Vector3 scale = Vec3::one) {
    GameObject& go = world.MainScene().CreateGameObject(name);
    go.transform().SetPosition(position);
    go.transform().SetLocalScale(scale);
    MeshRenderer& renderer = go.AddComponent<MeshRenderer>(mesh);
    renderer.SetColor(color);
    return renderer;
}

// A UI object stretched or placed inside its parent by anchors, in canvas units of the reference resolution.
RectTransform& Place(GameObject& parent, const char* name, Vector2 anchorMin, Vector2 anchorMax,
                     Vector2 position, Vector2 size) {
    GameObject& go = parent.scene().CreateGameObject(name, &parent.transform());
    RectTransform& rect = RectTransform::Of(go);
    rect.SetAnchors(anchorMin, anchorMax);
    // When both anchors are the same point, this is the object's own size; when they span the
    // parent, it is added to the parent's extent, so negative values shrink the object.
    rect.SetSizeDelta(size);
    rect.SetAnchoredPosition(position);
    return rect;
}

Text& Label(GameObject& parent, const std::string& text, int size, Color color) {
    // Anchors from corner to corner stretch the label over its parent, less 24 units in width and
    // 12 in height, so it follows the parent's size.
    RectTransform& rect = Place(parent, "Label", {0, 0}, {1, 1}, {0, 0}, {-24, -12});
    Text& label = rect.gameObject().AddComponent<Text>();
    label.SetText(text);
    label.SetFontSize(size);
    label.SetColor(color);
    label.SetAlignment(Text::Anchor::MiddleCenter);
    return label;
}

void BuildWorld(World& world) {
    RenderSettings& settings = world.System<RenderSystem>().Settings();
    settings.SetSkybox(std::make_shared<SkyMaterial>());
    settings.SetAmbientMode(AmbientMode::Trilight);
    settings.SetAmbientLightColor({0.45f, 0.50f, 0.58f, 1});
    settings.SetAmbientEquatorColor({0.35f, 0.33f, 0.30f, 1});
    settings.SetAmbientGroundColor({0.20f, 0.18f, 0.15f, 1});

    GameObject& sun = world.MainScene().CreateGameObject("Sun");
    sun.transform().SetEulerAngles({50, -30, 0});
    Light& light = sun.AddComponent<Light>();
    light.SetColor({1.f, 0.96f, 0.86f, 1});
    light.SetIntensity(0.85f);
    settings.SetSun(&light);

    GameObject& cameraObject = world.MainScene().CreateGameObject("Main Camera");
    cameraObject.SetTag(Camera::kMainCameraTag);
    cameraObject.transform().SetPosition({0, 4.5f, -10});
    cameraObject.transform().SetEulerAngles({18, 0, 0});
    // Every layer except kTopViewLayer: shifting 1 by 9 gives 512, and the complement keeps all
    // the other bits.
    cameraObject.AddComponent<Camera>().SetCullingMask(Layers::kEverything & ~(1u << kTopViewLayer));

    Primitive(world, "Sand", PrimitiveMesh::Plane, {0, 0, 4}, {0.78f, 0.68f, 0.48f, 1}, {2, 1, 2});
    Primitive(world, "Sea", PrimitiveMesh::Plane, {0, 0.01f, 20}, {0.10f, 0.45f, 0.70f, 1}, {4, 1, 1});
    Primitive(world, "Crate", PrimitiveMesh::Cube, {-2.2f, 0.75f, 1}, {0.85f, 0.35f, 0.20f, 1},
              {1.5f, 1.5f, 1.5f})
        .gameObject()
        .AddComponent<Spinner>();
    Primitive(world, "Ball", PrimitiveMesh::Sphere, {0.3f, 0.6f, -1.5f}, {0.95f, 0.95f, 0.95f, 1},
              {1.2f, 1.2f, 1.2f});
    Primitive(world, "Post", PrimitiveMesh::Cylinder, {2.4f, 1.f, 2}, {0.30f, 0.70f, 0.35f, 1},
              {0.6f, 1, 0.6f});
    Primitive(world, "Buoy", PrimitiveMesh::Capsule, {0.6f, 1.f, 4.5f}, {0.95f, 0.80f, 0.10f, 1});
    Primitive(world, "Glass", PrimitiveMesh::Cube, {-0.9f, 0.5f, -3.f}, {0.4f, 0.8f, 1.f, 0.45f});
    Primitive(world, "Sign", PrimitiveMesh::Quad, {2.2f, 2.6f, 0.5f}, {0.9f, 0.2f, 0.5f, 1}, {1.6f, 0.9f, 1});

    GameObject& title = world.MainScene().CreateGameObject("Title");
    title.transform().SetPosition({0, 3.6f, 3});
    TextMesh& text = title.AddComponent<TextMesh>();
    text.SetText("Tidepool");
    text.SetCharacterSize(0.12f);
    text.SetFontSize(80);
    text.SetAnchor(TextMesh::Anchor::MiddleCenter);
    text.SetAlignment(TextMesh::Alignment::Center);
    text.SetColor({1, 1, 1, 1});

    GameObject& bubbles = world.MainScene().CreateGameObject("Bubbles");
    bubbles.transform().SetPosition({0.6f, 2.2f, 4.5f});
    // Pitching by -90 degrees points the forward axis straight up, the reverse of the top camera's
    // 90, which looks down. The emitter sits above the buoy, sharing its x and z.
    bubbles.transform().SetEulerAngles({-90, 0, 0});
    ParticleSystem& particles = bubbles.AddComponent<ParticleSystem>();
    particles.SetStartSpeed({0.6f, 1.4f});
    particles.SetStartSize({0.12f, 0.3f});
    particles.SetStartLifetime({1.5f, 2.5f});
    particles.SetStartColor({0.85f, 0.95f, 1.f, 0.8f});
    particles.SetEmissionRate(12);
    particles.SetShapeRadius(0.3f);
    particles.SetSimulationSpace(ParticleSystem::Space::World);

    // The top view: an orthographic camera over the beach, drawing everything but the main camera's layer
    // filter into a texture the UI shows.
    GameObject& top = world.MainScene().CreateGameObject("Top View Camera");
    top.transform().SetPosition({0, 12, 2});
    top.transform().SetEulerAngles({90, 0, 0});
    Camera& topCamera = top.AddComponent<Camera>();
    topCamera.SetOrthographic(true);
    topCamera.SetOrthographicSize(6);
    topCamera.SetClearFlags(CameraClearFlags::SolidColor);
    topCamera.SetBackgroundColor({0.08f, 0.12f, 0.2f, 1});
    topCamera.SetTargetTexture(std::make_shared<RenderTexture>(256, 256));
    // Hangs over the ball, at the same x and z, as a flattened sphere that the main camera leaves
    // out.
    Primitive(world, "Marker", PrimitiveMesh::Sphere, {0.3f, 1.5f, -1.5f}, {1, 0.1f, 0.1f, 1},
              {1.5f, 0.2f, 1.5f})
        .gameObject()
        .SetLayer(kTopViewLayer);
}

void BuildUi(World& world) {
    GameObject& canvasObject = world.MainScene().CreateGameObject("Canvas");
    RectTransform::Of(canvasObject);
    Canvas& canvas = canvasObject.AddComponent<Canvas>();
    canvas.SetScaleMode(Canvas::ScaleMode::ScaleWithScreenSize);
    canvas.SetReferenceResolution({1080, 1920});
    canvas.SetMatchWidthOrHeight(0.5f);

    RectTransform& header = Place(canvasObject, "Header", {0, 1}, {1, 1}, {0, -110}, {-60, 160});
    header.gameObject().AddComponent<Image>().SetColor({0.05f, 0.15f, 0.25f, 0.75f});
    Label(header.gameObject(), "Tidepool render preview", 56, {1, 1, 1, 1});

    RectTransform& panel = Place(canvasObject, "Panel", {0, 0}, {1, 0}, {0, 330}, {-60, 560});
    panel.gameObject().AddComponent<Image>().SetColor({1, 1, 1, 0.85f});
    panel.gameObject().AddComponent<CanvasGroup>().SetAlpha(0.95f);

    RectTransform& preview =
        Place(panel.gameObject(), "Top View", {0, 0.5f}, {0, 0.5f}, {270, 0}, {460, 460});
    // The name has to match the one given in BuildWorld. The raw image receives a bare pointer and
    // no share of the ownership, so the texture has to be kept alive through the camera's shared
    // pointer.
    const Camera* topCamera = world.Find("Top View Camera")->GetComponent<Camera>();
    preview.gameObject().AddComponent<RawImage>().SetTexture(topCamera->TargetTexture().get());

    RectTransform& button = Place(panel.gameObject(), "Button", {1, 1}, {1, 1}, {-250, -110}, {380, 130});
    button.gameObject().AddComponent<Image>().SetColor({0.15f, 0.55f, 0.85f, 1});
    Button& tap = button.gameObject().AddComponent<Button>();
    Text& tapLabel = Label(button.gameObject(), "Tap me", 48, {1, 1, 1, 1});
    TapCounter& counter = button.gameObject().AddComponent<TapCounter>();
    // The handler holds references to the counter and the label, which live on the button's object
    // and on its child. The count goes up before it is printed, so the first tap shows "Taps: 1".
    counter.subscription = tap.onClick.Subscribe(
        [&counter, &tapLabel] { tapLabel.SetText("Taps: " + std::to_string(++counter.taps)); });

    RectTransform& bar = Place(panel.gameObject(), "Bar", {1, 0.5f}, {1, 0.5f}, {-250, -20}, {380, 40});
    bar.gameObject().AddComponent<Image>().SetColor({0.2f, 0.2f, 0.2f, 1});
    RectTransform& fill = Place(bar.gameObject(), "Fill", {0, 0}, {1, 1}, {0, 0}, {0, 0});
    Image& fillImage = fill.gameObject().AddComponent<Image>();
    fillImage.SetColor({0.3f, 0.85f, 0.35f, 1});
    fillImage.SetType(Image::Type::Filled);
    fillImage.SetFillMethod(Image::FillMethod::Horizontal);
    fill.gameObject().AddComponent<FillCycle>();

    RectTransform& timer = Place(panel.gameObject(), "Timer", {1, 0}, {1, 0}, {-250, 130}, {170, 170});
    Image& timerImage = timer.gameObject().AddComponent<Image>();
    timerImage.SetColor({0.95f, 0.55f, 0.1f, 1});
    timerImage.SetType(Image::Type::Filled);
    timerImage.SetFillMethod(Image::FillMethod::Radial360);
    timerImage.SetFillOrigin(2);
    // A 3 second cycle against the bar's 4, so the two start a cycle together only every 12
    // seconds.
    timer.gameObject().AddComponent<FillCycle>().seconds = 3;
}

}  // namespace

void BuildDemoScene(World& world) {
    BuildWorld(world);
    BuildUi(world);
}

}  // namespace tidepool::app
