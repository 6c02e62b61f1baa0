#pragma once

#include "engine/core/Ref.h"
#include "engine/render/Camera.h"
#include "game/core/MiniGameManager.h"

namespace tidepool::core {

// The skeleton a new mini-game starts from: one camera, no canvas, a visible restart button, restarts
// handled by the system, and hooks that do nothing. A real mini-game adds its play, calls StartMiniGame()
// from OnJustAfterMiniGameActivated, GainScore() as money is earned and FinishMiniGame() once.
class TemplateMiniGameManager : public MiniGameManager {
public:
    void SetMiniGameCamera(engine::Camera* camera) { _mainCamera = engine::Ref<engine::Camera>(camera); }

    engine::Camera* MiniGameCamera() const override { return _mainCamera.get(); }
    engine::Canvas* MiniGameCanvas() const override { return nullptr; }
    bool HideRestartButton() const override { return false; }
    bool HasOwnRestartSystem() const override { return false; }

    void OnJustBeforeMiniGameActivated(int minigameLevelIndex) override { (void)minigameLevelIndex; }
    void OnJustAfterMiniGameActivated() override {}
    void OnJustBeforeMiniGameDeActivated() override {}
    void OnJustAfterMiniGameDeActivated() override {}

private:
    engine::Ref<engine::Camera> _mainCamera;
};

}  // namespace tidepool::core
