/*
 * Builds the start-up objects in code and returns a StartupScene record of pointers to the parts.
 * BuildStartupScene makes the service objects first, then an inactive GameManager root, and the
 * helpers fill in the UI and the mini-game system while writing their results into the shared
 * record. The options are used up on the way: the transport, the mini-game builders and the level
 * table are moved out of them. Activation comes last, since components should wake only after they
 * have been given their cameras, templates, levels and manager list.
 */
#include "game/core/StartupScene.h"

#include "engine/animation/Animator.h"
#include "engine/assets/Assets.h"
#include "engine/assets/JsonField.h"
#include "engine/core/MainThreadDispatcher.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SkyMaterial.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/core/AssetsManager.h"
#include "game/core/GameDataManager.h"
#include "game/core/GameManager.h"
#include "game/core/LevelManager.h"
#include "game/core/MiniGameSystemManager.h"
#include "game/core/RateUsManager.h"
#include "game/core/TutorialManager.h"
#include "game/meta/RewardedKeysManager.h"
#include "game/meta/chest_room/ChestOpeningMetaMiniGameManager.h"
#include "game/ui/UILayout.h"
#include "game/ui/UIManager.h"
#include "game/ui/overlays/AndroidRateUs.h"
#include "game/ui/overlays/Floating3DItemOverlayUIsHandler.h"
#include "game/ui/overlays/MiniGameDescriptionOverlayUI.h"
#include "game/ui/overlays/TutorialHandOverlayUI.h"
#include "game/ui/panels/GamePanelUI.h"
#include "game/ui/popups/LevelEndPopupUI.h"
#include "game/ui/popups/RewardedOptionPopupUI.h"
#include "game/ui/popups/RewardedOptionPopupVariantUI.h"
#include "game/ui/transitions/MinigameTransitionParticleUI.h"
#include "sdk/haptics/LocalHaptics.h"
#include "sdk/remote_config/RemoteConfigClient.h"
#include "sdk/remote_config/RemoteConfigSource.h"
#include "services/Conveyo.h"
#include "services/ConveyoUtilityManager.h"

namespace tidepool::core {
namespace {

// Low values on both scales, so cameras of greater depth and canvases of greater sorting order
// draw over the frozen picture.
constexpr int kTransitionCameraDepth = -100;
constexpr int kBackgroundSortingOrder = -100;

engine::GameObject& Child(engine::GameObject& parent, const char* name) {
    // Uses the parent's own scene, so parent and child live in the same one.
    return parent.scene().CreateGameObject(name, &parent.transform());
}

void StretchToParent(engine::GameObject& go) {
    engine::RectTransform& rect = engine::RectTransform::Of(go);
    // With anchors at opposite corners and no size delta, the rectangle equals the parent's: in a
    // 1080 by 1920 parent it is 1080 by 1920 and follows later size changes.
    rect.SetAnchors({0, 0}, {1, 1});
    rect.SetSizeDelta({0, 0});
    rect.SetAnchoredPosition({0, 0});
}

// The services facade, its remote-config manager and the ad pacing object, all inactive until start-up.
void BuildServices(engine::World& world, engine::SettingsStore& store, StartupSceneOptions& options,
                   StartupScene& scene) {
    engine::GameObject& conveyo = world.MainScene().CreateGameObject("Conveyo");
    // Switched off before any component is added; otherwise the facade could wake before its
    // remote-config manager is attached below.
    conveyo.SetActive(false);
    scene.conveyo = &conveyo.AddComponent<services::Conveyo>(store, options.services);
    std::unique_ptr<sdk::RemoteConfigTransport> transport = std::move(options.remoteConfigTransport);
    // A transport supplied in the options wins; the environment is consulted only when there is
    // none.
    if (!transport)
        transport = sdk::RemoteConfigSource::FromEnvironment().MakeTransport(
            world.System<engine::MainThreadDispatcher>());
    auto client =
        std::make_unique<sdk::RemoteConfigClient>(std::move(transport), options.services.sdk.dataFolder);
    // As a child of the facade's object, the manager becomes active together with it and needs no
    // activation of its own.
    scene.rcManager =
        &Child(conveyo, "RCManager")
             .AddComponent<remote_config::RCManager>(std::move(client), store, options.remoteConfig);
    scene.conveyo->SetRemoteConfigManager(*scene.rcManager);
    engine::GameObject& pacing = world.MainScene().CreateGameObject("ConveyoUtilityManager");
    pacing.SetActive(false);
    // The configuration comes out of the facade's assets, so the facade has to be created before
    // the pacing object.
    scene.conveyoUtilityManager =
        &pacing.AddComponent<services::ConveyoUtilityManager>(scene.conveyo->Assets().CV_AppTrackingConfig);
}

void BuildMiniGameSystem(engine::World& world, engine::GameObject& root, StartupSceneOptions& options,
                         StartupScene& scene) {
    const engine::JsonField environment =
        engine::LoadJsonFile(engine::Assets::Path("levels/default_environment.json"));
    engine::GameObject& systemObject = Child(root, "MiniGameSystemManager");
    MiniGameSystemManager& system = systemObject.AddComponent<MiniGameSystemManager>();

    auto sky = std::make_shared<engine::SkyMaterial>();
    const engine::JsonField skyField = environment["defaultSky"];
    // The second argument is the fallback for an absent field; the three colours fall back to what
    // a new SkyMaterial already holds.
    sky->name = skyField.GetString("name", "DefaultSky");
    sky->topColor = skyField.GetColor("top", sky->topColor);
    sky->horizonColor = skyField.GetColor("horizon", sky->horizonColor);
    sky->bottomColor = skyField.GetColor("bottom", sky->bottomColor);

    const engine::JsonField sunField = environment["defaultSun"];
    engine::GameObject& sunObject = Child(systemObject, "DefaultSun");
    // Without an entry in the file the sun is pitched by 50 degrees and turned by -30.
    sunObject.transform().SetEulerAngles(sunField.GetVector3("eulerAngles", {50, -30, 0}));
    engine::Light& sun = sunObject.AddComponent<engine::Light>();
    sun.SetColor(sunField.GetColor("color", engine::Color::White()));
    sun.SetIntensity(sunField.GetFloat("intensity", 1.f));
    sun.SetShadows(sunField.GetBool("shadows", true) ? engine::LightShadows::Soft
                                                     : engine::LightShadows::None);
    // Unlike the sky and sun fields, this one is read with no fallback given here, so the
    // environment file should carry it.
    const float shadowDistance = environment["defaultShadowDistance"].AsFloat();
    // The same sky, sun and distance go to the system as its defaults and to the render settings
    // directly, so the world is lit before a mini-game has run.
    system.SetDefaultLighting(sky, &sun, shadowDistance);
    engine::RenderSettings& settings = world.System<engine::RenderSystem>().Settings();
    settings.SetSkybox(sky);
    settings.SetSun(&sun);
    settings.SetShadowDistance(shadowDistance);
    // Follows the setters so that the update works from the new sky and sun.
    settings.UpdateEnvironment();

    // The transition camera shows the frozen picture (its own canvas, below the UI) between a mini-game's
    // teardown and the next level's start; it sees no layer of the world.
    engine::GameObject& transitionObject = Child(systemObject, "TransitionCamera");
    engine::Camera& transitionCamera = transitionObject.AddComponent<engine::Camera>();
    transitionCamera.SetCullingMask(0);
    transitionCamera.SetClearFlags(engine::CameraClearFlags::SolidColor);
    transitionCamera.SetDepth(kTransitionCameraDepth);
    engine::GameObject& backgroundCanvasObject = Child(transitionObject, "BackgroundCanvas");
    engine::Canvas& backgroundCanvas = backgroundCanvasObject.AddComponent<engine::Canvas>();
    backgroundCanvas.SetSortingOrder(kBackgroundSortingOrder);
    engine::GameObject& imageObject = Child(backgroundCanvasObject, "BackgroundImage");
    // The picture must cover the whole canvas to hide the change of mini-game behind it.
    StretchToParent(imageObject);
    engine::RawImage& backgroundImage = imageObject.AddComponent<engine::RawImage>();
    // A full-screen image that took raycasts would catch presses meant for other things.
    backgroundImage.SetRaycastTarget(false);

    engine::GameObject& snapshotObject = Child(systemObject, "SnapshotCamera");
    engine::Camera& snapshotCamera = snapshotObject.AddComponent<engine::Camera>();
    // Disabled, so it does not render with the ordinary frames; it is there for taking the
    // snapshot.
    snapshotCamera.SetEnabled(false);

    system.SetCameras(&transitionCamera, &snapshotCamera);
    system.SetBackgroundImage(&backgroundImage);
    // The order of the options matters when a type appears twice, because the system uses the
    // first template registered for it.
    for (MiniGameTemplateRegistration& miniGame : options.miniGames) {
        // Only the builder is moved out, so the name is still intact for the template on the next
        // line. The two names must be equal, as the template finds its builder by name.
        world.Prefabs().Register(miniGame.prefabName, std::move(miniGame.builder));
        system.AddMiniGameTemplate({miniGame.type, miniGame.prefabName});
    }

    // The record receives plain addresses; the components belong to their game objects, so these
    // pointers hold only as long as those objects do.
    scene.miniGameSystemManager = &system;
    scene.transitionCamera = &transitionCamera;
    scene.snapshotCamera = &snapshotCamera;
    scene.backgroundImage = &backgroundImage;
    scene.defaultSun = &sun;
}

void BuildUI(engine::World& world, engine::GameObject& root, engine::SettingsStore& store,
             StartupScene& scene) {
    // The settings reference below points into this layout, so the layout has to live until the
    // end of the function.
    const ui::UILayout layout("ui/ui_root.json");
    const engine::JsonField& settings = layout.Root();
    engine::GameObject& uiObject = Child(root, "UIManager");
    uiObject.SetLayer(engine::Layers::kUI);
    engine::Canvas& canvas = uiObject.AddComponent<engine::Canvas>();
    canvas.SetScaleMode(engine::Canvas::ScaleMode::ScaleWithScreenSize);
    canvas.SetReferenceResolution(settings["referenceResolution"].AsVector2());
    canvas.SetMatchWidthOrHeight(settings["matchWidthOrHeight"].AsFloat());
    ui::UIManager& uiManager = uiObject.AddComponent<ui::UIManager>();

    // Registered under the name the popup class itself declares, so an offer that names no variant
    // can find its content.
    world.Prefabs().Register(ui::RewardedOptionPopupUI::kDefaultVariantPrefab,
                             &ui::RewardedOptionPopupVariantUI::Build);

    // Sibling order is draw order: the panel at the bottom, then the hand, the popups, the rate-us prompt,
    // the transitions and the feedback line on top.
    engine::Transform* parent = &uiObject.transform();
    ui::GamePanelUI::Build(world.MainScene(), parent);
    ui::MiniGameDescriptionOverlayUI::Build(world.MainScene(), parent);
    ui::TutorialHandOverlayUI::Build(world.MainScene(), parent);
    ui::LevelEndPopupUI::Build(world.MainScene(), parent);
    ui::RewardedOptionPopupUI::Build(world.MainScene(), parent);
    ui::AndroidRateUs::Build(world.MainScene(), parent, store);
    // One object per entry, built in file order, so a later transition in the list draws above an
    // earlier one.
    for (const engine::JsonField& entry : settings["transitions"].Items())
        ui::MinigameTransitionParticleUI::Build(world.MainScene(), parent, entry);
    // Collected separately from the loop above: that one builds the transitions, this one names
    // the types the UI manager uses by default.
    std::vector<ui::TransitionParticleTypes> defaults;
    for (const engine::JsonField& entry : settings["defaultTransitions"].Items())
        defaults.push_back(ui::ParseTransitionTypeField(entry));
    uiManager.SetDefaultTransitions(std::move(defaults));
    engine::GameObject& feedback = layout.Build(world.MainScene(), parent, settings["feedback"]);
    uiManager.SetFeedback(&layout.Part<engine::Text>(feedback, ""),
                          &layout.Part<engine::Animator>(feedback, ""));
    uiManager.SetCanvas(&canvas);
    uiManager.SetStartPanel(ui::PanelTypes::GamePanel);
    // The bubbles and key slots live in world space, on a stage of their own outside the canvas.
    uiManager.SetFloating3DItemOverlayUIsHandler(
        &ui::Floating3DItemOverlayUIsHandler::Build(world.MainScene()));

    scene.uiManager = &uiManager;
    scene.canvas = &canvas;
}

}  // namespace

// Takes the options by value because their contents are moved into the scene; a caller that wants
// to keep its own copy passes one.
StartupScene BuildStartupScene(engine::World& world, engine::SettingsStore& store,
                               StartupSceneOptions options) {
    StartupScene scene;
    // The facade exists, still inactive, before any game manager is created.
    BuildServices(world, store, options, scene);

    engine::GameObject& root = world.MainScene().CreateGameObject("GameManager");
    // Keeps the whole tree below asleep while it is put together, since children of an inactive
    // object do not become active.
    root.SetActive(false);
    GameManager& gameManager = root.AddComponent<GameManager>();
    auto haptics = std::make_unique<sdk::LocalHaptics>(world, options.services.sdk);
    // The address is taken before ownership moves to the AssetsManager on the next line; after the
    // move, haptics.get() would return null.
    scene.haptics = haptics.get();
    scene.assetsManager = &Child(root, "AssetsManager").AddComponent<AssetsManager>(std::move(haptics));
    scene.gameDataManager = &Child(root, "GameDataManager").AddComponent<GameDataManager>(store);
    BuildUI(world, root, store, scene);
    BuildMiniGameSystem(world, root, options, scene);
    scene.rewardedKeysManager =
        &Child(root, "RewardedKeysManager").AddComponent<meta::RewardedKeysManager>(store);
    // The chest room is built from the world and not as a child of the root, so it is handed to
    // the keys manager explicitly.
    scene.rewardedKeysManager->SetChestOpeningMetaMiniGameManager(
        &meta::chest_room::ChestOpeningMetaMiniGameManager::Build(world));
    scene.tutorialManager = &Child(root, "TutorialManager").AddComponent<TutorialManager>();
    scene.levelManager = &Child(root, "LevelManager").AddComponent<LevelManager>(store);
    // A table in the options replaces the default one entirely, and the default file is then not
    // even loaded.
    scene.levelManager->SetLevels(options.levels ? std::move(*options.levels)
                                                 : LoadLevelTable(DefaultLevelTablePath()));
    scene.rateUsManager = &Child(root, "RateUsManager").AddComponent<RateUsManager>();
    // The list needs all the managers to exist, and has to be set before the root is activated, as
    // GameManager works from it.
    gameManager.SetManagers({scene.assetsManager, scene.gameDataManager, scene.levelManager, scene.uiManager,
                             scene.miniGameSystemManager, scene.rewardedKeysManager, scene.rateUsManager,
                             scene.tutorialManager});
    scene.gameManager = &gameManager;

    // Start-up order: the facade first, then the pacing object, then the scene root, which starts the remote
    // configuration.
    scene.conveyo->gameObject().SetActive(true);
    scene.conveyoUtilityManager->gameObject().SetActive(true);
    // Wakes GameManager and the managers beneath it together; anything they need from one another
    // must be linked above this point.
    root.SetActive(true);
    return scene;
}

}  // namespace tidepool::core
