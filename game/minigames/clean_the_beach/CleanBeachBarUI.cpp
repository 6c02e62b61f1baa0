/*
 * Shows a castle's remaining time by shrinking one object. Initialize has to run before Resize,
 * since it stores the time that Resize divides by.
 */
#include "game/minigames/clean_the_beach/CleanBeachBarUI.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "game/core/MiniGameManager.h"
#include "game/core/MiniGameSystemManager.h"

namespace tidepool::minigames::clean_the_beach {

void CleanBeachBarUI::Initialize(float time) {
    // Stored before the camera check, so the bar still scales correctly when there is no camera to
    // face.
    maxTime = time;
    const core::MiniGameManager* miniGame = core::MiniGameSystemManager::CurrentMiniGameManager();
    const engine::Camera* camera = miniGame ? miniGame->MiniGameCamera() : nullptr;
    if (!camera) return;
    // Forward along the camera's line of sight, so the bar's face is the side the camera sees.
    const engine::Vector3 position = transform().Position();
    transform().LookAt(position + (position - camera->transform().Position()));
}

void CleanBeachBarUI::Resize(float current) {
    engine::GameObject* bar = _bar.get();
    if (!bar) return;
    if (current >= maxTime) bar->SetActive(false);
    engine::Vector3 scale = bar->transform().LocalScale();
    // With a maxTime of 2 and a current of 0.5, the scale is 1.5 - 0.5 * 1.5 / 2 = 1.125, three
    // quarters of full.
    scale.y = kFullHeight - current * kFullHeight / maxTime;
    bar->transform().SetLocalScale(scale);
}

}  // namespace tidepool::minigames::clean_the_beach
