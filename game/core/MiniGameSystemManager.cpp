/*
 * Builds the loaded level's mini-game from a prefab, passes its events on as static ones, and
 * removes it behind a picture taken by the snapshot camera. LevelDataLoaded leads to
 * StartMiniGame; a finish, a restart or another load leads through DisposeMiniGame and Snapshot to
 * TearDown. A finish waits for a delayed call, while the other teardowns complete at once. One
 * render configuration is shared by the defaults, the mini-game and the chest room, so each change
 * of owner applies it again. Initialize must run before the level manager loads its first level,
 * or that LevelDataLoaded goes unheard.
 */
#include "game/core/MiniGameSystemManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/RenderSystem.h"
#include "engine/tween/TweenSystem.h"
#include "engine/ui/RawImage.h"
#include "game/core/LevelManager.h"
#include "game/core/MiniGameManager.h"
#include "game/meta/RewardedKeysManager.h"

namespace tidepool::core {

MiniGameManager* MiniGameSystemManager::CurrentMiniGameManager() {
    return _currentMiniGameManager.get();
}

void MiniGameSystemManager::SetDefaultLighting(std::shared_ptr<engine::SkyMaterial> skybox,
                                               engine::Light* sun, float shadowDistance) {
    _defaultSkybox = std::move(skybox);
    _defaultSun = engine::Ref<engine::Light>(sun);
    _defaultShadowDistance = shadowDistance;
}

// Call before Initialize, the one place where the snapshot camera is given its target texture.
void MiniGameSystemManager::SetCameras(engine::Camera* transitionCamera, engine::Camera* snapshotCamera) {
    _transitionCamera = engine::Ref<engine::Camera>(transitionCamera);
    _snapshotCamera = engine::Ref<engine::Camera>(snapshotCamera);
}

// Call before Initialize as well, since the image receives the snapshot texture there.
void MiniGameSystemManager::SetBackgroundImage(engine::RawImage* backgroundImage) {
    _backgroundImage = engine::Ref<engine::RawImage>(backgroundImage);
}

void MiniGameSystemManager::AddMiniGameTemplate(MiniGameTemplate miniGameTemplate) {
    _miniGamePrefabs.push_back(std::move(miniGameTemplate));
}

// The first entry that matches and has a registered prefab wins, so an unregistered one does not
// block a later entry of the same type. The pointer leads into the vector and can dangle once
// another template is added.
const MiniGameSystemManager::MiniGameTemplate* MiniGameSystemManager::FindTemplate(MiniGameTypes type) const {
    for (const MiniGameTemplate& t : _miniGamePrefabs)
        if (t.type == type && world().Prefabs().Has(t.prefabName)) return &t;
    return nullptr;
}

bool MiniGameSystemManager::HasTemplate(MiniGameTypes type) const {
    return FindTemplate(type) != nullptr;
}

void MiniGameSystemManager::Initialize() {
    _instance = this;
    const engine::ScreenInfo& screen = world().Screen();
    _renderTexture = std::make_shared<engine::RenderTexture>(screen.width, screen.height, 16,
                                                             engine::RenderTextureFormat::ARGB32);
    // The texture takes the screen's size at start-up, so point filtering can show the picture
    // pixel for pixel without blur.
    _renderTexture->SetFilter(engine::FilterMode::Point);
    _renderTexture->Create();
    _staging = engine::Ref<engine::GameObject>(scene().CreateGameObject("MiniGameStaging", &transform()));
    _staging->SetActive(false);
    // The image gets a bare pointer; _renderTexture is the owner that keeps the texture alive.
    if (engine::RawImage* image = _backgroundImage.get()) image->SetTexture(_renderTexture.get());
    if (engine::Camera* camera = _snapshotCamera.get()) camera->SetTargetTexture(_renderTexture);

    _levelSubscriptions += LevelManager::LevelDataLoaded.Subscribe([this] { OnLevelDataLoaded(); });
    _levelSubscriptions += LevelManager::LevelRestarted.Subscribe([this] { OnLevelRestarted(); });
    _levelSubscriptions += LevelManager::LevelSessionStarted.Subscribe([this] { OnLevelSessionStarted(); });
    _levelSubscriptions +=
        meta::RewardedKeysManager::RewardedGameOpened.Subscribe([this] { OnRewardedGameOpened(); });
    _levelSubscriptions +=
        meta::RewardedKeysManager::RewardedGameClosed.Subscribe([this] { OnRewardedGameClosed(); });
}

void MiniGameSystemManager::OnDestroy() {
    if (_instance != this) return;
    _instance = nullptr;
    // Only forgets the mini-game: no hook runs and no finish is announced.
    _currentMiniGameManager.Reset();
}

void MiniGameSystemManager::OnLevelDataLoaded() {
    const SessionData& session = LevelManager::Session();
    // The level manager replaces the session before it raises the event, so these values belong to
    // the new level.
    StartMiniGame(session.MiniGameType(), session.MiniGameLevelIndex());
}

// The dispose at the top passes isFinished as false, which makes it instant: the old mini-game is
// gone before the new one is built.
void MiniGameSystemManager::StartMiniGame(MiniGameTypes type, int miniGameLevel) {
    // Never two mini-games at once: one still running (a load without a teardown) goes first, silently.
    DisposeMiniGame(false, false);

    const MiniGameTemplate* miniGameTemplate = FindTemplate(type);
    if (!miniGameTemplate) {
        engine::Log::Error("No mini-game template for level " +
                           std::string(ToString(LevelManager::Session().CurrentLevelID())) + " (" +
                           std::string(ToString(type)) + "): the level is skipped");
        // The level manager answers by queuing the next level; nothing has been built and the
        // lighting has not been touched.
        MiniGameUnavailable.Raise(type);
        return;
    }

    // Built under the inactive staging object, so nothing in it wakes before it is activated with its
    // variant.
    engine::GameObject* copy =
        world().Prefabs().Instantiate(miniGameTemplate->prefabName, scene(), &_staging->transform(), true);
    MiniGameManager* miniGame = copy ? copy->GetComponentInChildren<MiniGameManager>(true) : nullptr;
    if (!miniGame) {
        engine::Log::Error("Template '" + miniGameTemplate->prefabName + "' builds no MiniGameManager");
        // A copy without a manager would otherwise stay under the staging object for good.
        if (copy) scene().Destroy(*copy);
        MiniGameUnavailable.Raise(type);
        return;
    }
    // Switched off before it leaves the inactive staging object; otherwise the new parent would
    // wake it before OnJustBeforeMiniGameActivated has run.
    copy->SetActive(false);
    copy->transform().SetParent(&transform(), true);

    OpenLightAndShadowSettingsOverridedPrefab(*miniGame);
    // The reference and the subscriptions must be in place before ActivateMiniGame, because its
    // last hook may call StartMiniGame() at once and OnMiniGameStarted needs both.
    _currentMiniGameManager = engine::Ref<MiniGameManager>(miniGame);
    _miniGameSubscriptions += miniGame->Started.Subscribe([this] { OnMiniGameStarted(); });
    _miniGameSubscriptions += miniGame->Scored.Subscribe([this](int score) { OnMiniGameScored(score); });
    _miniGameSubscriptions += miniGame->Finished.Subscribe([this](bool ok) { OnMiniGameFinished(ok); });
    _miniGameSubscriptions += miniGame->RestartedInternally.Subscribe([this] { OnRestartedInternally(); });
    miniGame->ActivateMiniGame(miniGameLevel);
}

void MiniGameSystemManager::OnMiniGameStarted() {
    MiniGameManager* miniGame = CurrentMiniGameManager();
    if (!miniGame) return;
    // Read before the raise, since a listener may restart the level and leave miniGame dangling.
    const bool hideRestart = miniGame->HideRestartButton();
    MiniGameStarted.Raise(miniGame->GameType());
    if (hideRestart) MiniGameStartedWithHideRestartOption.Raise();
}

void MiniGameSystemManager::OnMiniGameScored(int score) {
    MiniGameScored.Raise(score);
}

void MiniGameSystemManager::OnMiniGameFinished(bool isSuccessful) {
    // MiniGameFinished is not raised here but at the end of the teardown, so the live picture
    // stays up for kLiveTeardownSeconds first.
    DisposeMiniGame(true, isSuccessful);
}

void MiniGameSystemManager::OnRestartedInternally() {
    MiniGameManager* miniGame = CurrentMiniGameManager();
    if (!miniGame) return;
    if (miniGame->HasOwnRestartSystem())
        MiniGameRestartedWithHasOwnRestartOption.Raise();
    else
        MiniGameRestartedWithoutOwnRestartOption.Raise();
}

void MiniGameSystemManager::OnLevelRestarted() {
    MiniGameManager* miniGame = CurrentMiniGameManager();
    // A mini-game with its own restart system keeps running. The second argument has no effect
    // here, because TearDown returns before using it when isFinished is false.
    if (miniGame && !miniGame->HasOwnRestartSystem()) DisposeMiniGame(false, true);
}

void MiniGameSystemManager::OnLevelSessionStarted() {
    // The transition camera covers the gap between two mini-games: TearDown switches it on and the
    // start of the session switches it off.
    if (engine::Camera* camera = _transitionCamera.get()) camera->gameObject().SetActive(false);
}

void MiniGameSystemManager::OnRewardedGameOpened() {
    if (const ILightAndShadowSettingsOverridable* chestRoom =
            meta::RewardedKeysManager::ChestOpeningMetaMiniGameManager())
        OpenLightAndShadowSettingsOverridedPrefab(*chestRoom);
}

void MiniGameSystemManager::OnRewardedGameClosed() {
    // The chest room's lighting replaced the mini-game's, so it is applied again for the mini-game
    // still on screen.
    if (MiniGameManager* miniGame = CurrentMiniGameManager())
        OpenLightAndShadowSettingsOverridedPrefab(*miniGame);
}

void MiniGameSystemManager::DisposeMiniGame(bool isFinished, bool isSuccesful) {
    MiniGameManager* miniGame = CurrentMiniGameManager();
    if (!miniGame) return;
    // Cleared first, so a late score or a second finish during the wait is not heard.
    _miniGameSubscriptions.Clear();
    // A finished mini-game still live behind its picture: whatever comes now (a restart) tears it down at
    // once, and the finish it was waiting to announce is dropped with the session it belonged to.
    if (_pendingTeardown.IsActive()) {
        _pendingTeardown.Cancel(false);
        _pendingTeardown = {};
        // Makes Snapshot run at once and TearDown stay silent, so the old win or loss cannot reach
        // the session that follows.
        isFinished = false;
    }
    // Held as a Ref because the mini-game may be destroyed during the wait; then neither the
    // teardown nor its finish event takes place.
    engine::Ref<MiniGameManager> target(miniGame);
    Snapshot(miniGame->MiniGameCamera(), !isFinished, [this, target, isFinished, isSuccesful] {
        if (MiniGameManager* m = target.get()) TearDown(*m, isFinished, isSuccesful);
    });
}

void MiniGameSystemManager::TearDown(MiniGameManager& miniGame, bool isFinished, bool isSuccesful) {
    _miniGameSubscriptions.Clear();
    // Switched on before the mini-game goes inactive, so a camera remains to draw the screen.
    if (engine::Camera* camera = _transitionCamera.get()) camera->gameObject().SetActive(true);
    miniGame.DeActivateMiniGame();
    engine::RenderSettings& settings = world().System<engine::RenderSystem>().Settings();
    // Sky and sun return to the defaults here; shadow distance and ambient keep their values until
    // the next lighting is applied.
    settings.SetSkybox(_defaultSkybox);
    ApplyDefaultSun();
    settings.UpdateEnvironment();
    // Both values are copied now because the events below need them after the mini-game has been
    // destroyed.
    const MiniGameTypes type = miniGame.GameType();
    const bool hideRestartButton = miniGame.HideRestartButton();
    scene().Destroy(miniGame.gameObject());
    // Must precede the raise: a listener that loads the next level enters DisposeMiniGame, which
    // then finds nothing to remove.
    _currentMiniGameManager.Reset();
    if (!isFinished) return;
    MiniGameFinished.Raise(type, isSuccesful);
    if (hideRestartButton) MiniGameFinishedWithHideRestartOption.Raise();
}

void MiniGameSystemManager::ApplyDefaultSun() {
    engine::RenderSettings& settings = world().System<engine::RenderSystem>().Settings();
    // A custom sun may have switched this light off, so it is switched on again before it becomes
    // the sun.
    if (engine::Light* sun = _defaultSun.get()) sun->gameObject().SetActive(true);
    settings.SetSun(_defaultSun.get());
}

void MiniGameSystemManager::Snapshot(engine::Camera* targetCamera, bool isInstant,
                                     std::function<void()> onComplete) {
    engine::Camera* snapshot = _snapshotCamera.get();
    // With either camera missing no picture is taken, but completion still runs, so the teardown
    // does not depend on it.
    if (snapshot && targetCamera) {
        snapshot->transform().SetPositionAndRotation(targetCamera->transform().Position(),
                                                     targetCamera->transform().Rotation());
        uint32_t mask = targetCamera->CullingMask();
        const int uiLayer = world().LayerNames().NameToLayer("UI");
        // Leaves the UI out of the picture. If the layer were 5, the cleared bit would be 32 and a
        // mask of 63 would become 31. A negative result means no such layer and must not be used
        // as a shift.
        if (uiLayer >= 0) mask &= ~(1u << uiLayer);
        snapshot->SetCullingMask(mask);
        snapshot->SetOrthographic(targetCamera->Orthographic());
        snapshot->SetOrthographicSize(targetCamera->OrthographicSize());
        snapshot->SetFieldOfView(targetCamera->FieldOfView());
        snapshot->SetEnabled(true);
        // Drawn right away because an instant teardown removes the scene before the next regular
        // frame.
        snapshot->Render();
    }
    auto finish = [this, onComplete = std::move(onComplete)] {
        if (engine::Camera* camera = _snapshotCamera.get()) camera->SetEnabled(false);
        if (onComplete) onComplete();
    };
    // On this path onComplete has run by the time Snapshot returns, which StartMiniGame relies on.
    if (isInstant) {
        finish();
        return;
    }
    // Game time on this object: a paused game holds the live picture; the camera keeps drawing meanwhile.
    _pendingTeardown =
        world().System<engine::TweenSystem>().DelayedCall(gameObject(), kLiveTeardownSeconds, [this, finish] {
            // Cleared before finish(), whose listeners may load another level; clearing it
            // afterwards could wipe a handle set in the meantime.
            _pendingTeardown = {};
            finish();
        });
}

void MiniGameSystemManager::OpenLightAndShadowSettingsOverridedPrefab(
    const ILightAndShadowSettingsOverridable& settingOverridable) {
    engine::RenderSettings& settings = world().System<engine::RenderSystem>().Settings();
    std::shared_ptr<engine::SkyMaterial> sky = settingOverridable.CustomSkyBox();
    settings.SetSkybox(sky ? std::move(sky) : _defaultSkybox);
    // The flag decides, not the number: an untouched custom distance of 30 is ignored while the
    // flag is false.
    settings.SetShadowDistance(settingOverridable.UseCustomShadowDistance()
                                   ? settingOverridable.CustomShadowDistance()
                                   : _defaultShadowDistance);
    if (settingOverridable.UseSkyBoxAsEnvironmentLightingSource()) {
        settings.SetAmbientMode(engine::AmbientMode::Skybox);
        settings.SetAmbientLightColor(engine::Color::White());
    } else {
        settings.SetAmbientMode(engine::AmbientMode::Flat);
        settings.SetAmbientLightColor(settingOverridable.AmbientColor());
    }
    if (engine::Light* customSun = settingOverridable.CustomSun()) {
        settings.SetSun(customSun);
        // The default light's object is switched off so that two suns do not light the scene
        // together; the branch below brings it back.
        if (engine::Light* sun = _defaultSun.get()) sun->gameObject().SetActive(false);
    } else {
        ApplyDefaultSun();
    }
    // Comes last so that the environment is rebuilt from the complete set of sky, ambient and sun.
    settings.UpdateEnvironment();
}

}  // namespace tidepool::core
