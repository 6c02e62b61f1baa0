#pragma once

#include <memory>

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/math/Types.h"
#include "engine/render/Light.h"
#include "game/core/ILightAndShadowSettingsOverridable.h"
#include "game/core/MiniGameTypes.h"

namespace tidepool::engine {
class Camera;
class Canvas;
class JsonField;
struct SkyMaterial;
}  // namespace tidepool::engine

namespace tidepool::core {

// The lighting a mini-game template is authored with; the template's builder hands it to its manager.
struct LightAndShadowSettings {
    std::shared_ptr<engine::SkyMaterial> customSkyBox;  // none: the default sky
    engine::Ref<engine::Light> customSun;               // none: the default sun
    bool useSkyBoxAsEnvironmentLightingSource = true;
    engine::Color ambientColor{0, 0, 0, 0};
    bool useCustomShadowDistance = false;
    float customShadowDistance = 30.f;

    // Reads the authored numbers: {"sky": {"top": ..., "horizon": ..., "bottom": ...} (optional),
    // "useSkyBoxAsEnvironmentLightingSource", "ambientColor", "useCustomShadowDistance",
    // "customShadowDistance"}, every member optional. The sun is scene content and is set by the builder.
    static LightAndShadowSettings FromJson(const engine::JsonField& field);
};

// The contract between the game and one mini-game. A mini-game is built fresh from its template for every
// level, set up and activated by the mini-game system, and torn down when the level ends or restarts. It
// announces its life through four events, raised by the helpers below:
// - StartMiniGame() when play begins (the level session starts then),
// - GainScore(amount) for every change of money (negative for a penalty),
// - FinishMiniGame(success) once per attempt,
// - RestartMiniGame() to play the level again from scratch.
//
// Subscribe to outside events in OnJustBeforeMiniGameActivated and drop them in
// OnJustBeforeMiniGameDeActivated (an engine::Subscriptions member cleared there does both).
class MiniGameManager : public engine::Behaviour, public ILightAndShadowSettingsOverridable {
public:
    engine::Event<> Started;
    engine::Event<int> Scored;
    engine::Event<bool> Finished;
    engine::Event<> RestartedInternally;

    MiniGameTypes GameType() const { return _gameType; }
    // Template set-up, by the template's builder.
    void SetGameType(MiniGameTypes type) { _gameType = type; }
    void SetLightAndShadowSettings(LightAndShadowSettings settings) { _lighting = std::move(settings); }

    std::shared_ptr<engine::SkyMaterial> CustomSkyBox() const final { return _lighting.customSkyBox; }
    engine::Light* CustomSun() const final { return _lighting.customSun.get(); }
    bool UseSkyBoxAsEnvironmentLightingSource() const final {
        return _lighting.useSkyBoxAsEnvironmentLightingSource;
    }
    engine::Color AmbientColor() const final { return _lighting.ambientColor; }
    bool UseCustomShadowDistance() const final { return _lighting.useCustomShadowDistance; }
    float CustomShadowDistance() const final { return _lighting.customShadowDistance; }

    // The camera that shows the mini-game: the last frame is snapshotted through it, and it is hidden while
    // the chest room is open.
    virtual engine::Camera* MiniGameCamera() const = 0;
    // The mini-game's own screen-space UI, disabled while the chest room is open; may be none.
    virtual engine::Canvas* MiniGameCanvas() const = 0;
    // True hides the game panel's restart button while this mini-game runs.
    virtual bool HideRestartButton() const = 0;
    // True: a restart is handled inside the mini-game, which is then neither torn down nor rebuilt.
    virtual bool HasOwnRestartSystem() const = 0;

    // Called while the object is still inactive: build variant minigameLevelIndex, subscribe here.
    virtual void OnJustBeforeMiniGameActivated(int minigameLevelIndex) = 0;
    // Called right after the object became active: tutorial hand, then StartMiniGame().
    virtual void OnJustAfterMiniGameActivated() = 0;
    // Unsubscribe from every outside event here.
    virtual void OnJustBeforeMiniGameDeActivated() = 0;
    // Final clean-up after the object became inactive.
    virtual void OnJustAfterMiniGameDeActivated() = 0;

    // Used by the mini-game system.
    void ActivateMiniGame(int miniGameLevelIndex);
    void DeActivateMiniGame();

protected:
    void StartMiniGame();
    void GainScore(int scoreAmount);
    // A win first lets the rewarded-keys manager settle the level's key (a third key opens the chest room,
    // and the win is announced only after it has closed); a loss is announced at once.
    void FinishMiniGame(bool isSuccessful);
    void RestartMiniGame();

private:
    MiniGameTypes _gameType = MiniGameTypes::CrossySharks;
    LightAndShadowSettings _lighting;
};

}  // namespace tidepool::core
