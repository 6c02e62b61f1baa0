#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/Subscription.h"
#include "engine/render/RenderTexture.h"
#include "engine/tween/TweenHandle.h"
#include "game/core/MiniGameTypes.h"

namespace tidepool::engine {
class Camera;
class Light;
class RawImage;
struct SkyMaterial;
}  // namespace tidepool::engine

namespace tidepool::core {

class ILightAndShadowSettingsOverridable;
class MiniGameManager;

// Owns the running mini-game. For every level it builds a fresh copy of the template the level names,
// applies its lighting, activates it with the level's variant, relays its start, score, finish and restart
// to the level flow, and tears it down behind a frozen last frame: the snapshot camera draws the mini-game
// (without its UI) into a screen-sized texture that a full-screen background image shows, so the level-end
// popup and the next level appear over a still picture of the finished one.
//
// A finished mini-game stays live behind the picture for half a second of game time before it is destroyed
// and MiniGameFinished is raised; a restart tears it down at once and raises nothing. A restart that arrives
// during that half second cancels the pending teardown and tears down at once, so the finish of an abandoned
// session can never reach the next one.
class MiniGameSystemManager final : public engine::Behaviour {
public:
    using MiniGameTypes = core::MiniGameTypes;

    // A mini-game template: the name of its builder in the world's PrefabRegistry, and the type it builds.
    struct MiniGameTemplate {
        MiniGameTypes type;
        std::string prefabName;
    };

    static constexpr float kLiveTeardownSeconds = 0.5f;

    inline static engine::Event<MiniGameTypes> MiniGameStarted;
    inline static engine::Event<> MiniGameStartedWithHideRestartOption;
    inline static engine::Event<MiniGameTypes, bool> MiniGameFinished;
    inline static engine::Event<> MiniGameFinishedWithHideRestartOption;
    inline static engine::Event<> MiniGameRestartedWithoutOwnRestartOption;
    inline static engine::Event<> MiniGameRestartedWithHasOwnRestartOption;
    inline static engine::Event<int> MiniGameScored;
    // The level names a mini-game that has no template: nothing was built. The level manager skips the
    // level (see LevelManager).
    inline static engine::Event<MiniGameTypes> MiniGameUnavailable;

    static MiniGameSystemManager* Instance() { return _instance; }
    // The running mini-game, or null.
    static MiniGameManager* CurrentMiniGameManager();

    // Scene set-up, before Initialize.
    void SetDefaultLighting(std::shared_ptr<engine::SkyMaterial> skybox, engine::Light* sun,
                            float shadowDistance);
    void SetCameras(engine::Camera* transitionCamera, engine::Camera* snapshotCamera);
    void SetBackgroundImage(engine::RawImage* backgroundImage);
    // The first template registered for a type is the one used.
    void AddMiniGameTemplate(MiniGameTemplate miniGameTemplate);
    bool HasTemplate(MiniGameTypes type) const;

    // Once, at start-up: the snapshot texture, the level and chest-room subscriptions.
    void Initialize();

    void StartMiniGame(MiniGameTypes type, int miniGameLevel);
    void DisposeMiniGame(bool isFinished, bool isSuccesful);
    void Snapshot(engine::Camera* targetCamera, bool isInstant, std::function<void()> onComplete);
    void OpenLightAndShadowSettingsOverridedPrefab(
        const ILightAndShadowSettingsOverridable& settingOverridable);

    const std::shared_ptr<engine::RenderTexture>& SnapshotTexture() const { return _renderTexture; }
    engine::Camera* TransitionCamera() const { return _transitionCamera.get(); }
    engine::Camera* SnapshotCamera() const { return _snapshotCamera.get(); }
    // True during the half second a finished mini-game stays live behind its picture.
    bool IsTearingDown() const { return _pendingTeardown.IsActive(); }

protected:
    void OnDestroy() override;

private:
    const MiniGameTemplate* FindTemplate(MiniGameTypes type) const;
    void OnLevelDataLoaded();
    void OnLevelRestarted();
    void OnLevelSessionStarted();
    void OnRewardedGameOpened();
    void OnRewardedGameClosed();
    void OnMiniGameStarted();
    void OnMiniGameScored(int score);
    void OnMiniGameFinished(bool isSuccessful);
    void OnRestartedInternally();
    void TearDown(MiniGameManager& miniGame, bool isFinished, bool isSuccesful);
    void ApplyDefaultSun();

    inline static MiniGameSystemManager* _instance = nullptr;
    inline static engine::Ref<MiniGameManager> _currentMiniGameManager;

    std::shared_ptr<engine::SkyMaterial> _defaultSkybox;
    engine::Ref<engine::Light> _defaultSun;
    float _defaultShadowDistance = 150.f;
    engine::Ref<engine::Camera> _transitionCamera;
    engine::Ref<engine::Camera> _snapshotCamera;
    engine::Ref<engine::RawImage> _backgroundImage;
    std::vector<MiniGameTemplate> _miniGamePrefabs;
    std::shared_ptr<engine::RenderTexture> _renderTexture;
    engine::TweenHandle _pendingTeardown;
    // Where a copy is built: inactive, so the copy wakes only when it is activated.
    engine::Ref<engine::GameObject> _staging;

    engine::Subscriptions _levelSubscriptions;
    engine::Subscriptions _miniGameSubscriptions;
};

}  // namespace tidepool::core
