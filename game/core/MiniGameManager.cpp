/*
 * Turns a mini-game's calls into events that the mini-game system listens to, and wraps the
 * switching of its object in hooks for set-up and clean-up. A win takes a detour through the
 * rewarded-keys manager before it is announced.
 */
#include "game/core/MiniGameManager.h"

#include "engine/assets/JsonField.h"
#include "engine/core/GameObject.h"
#include "engine/render/SkyMaterial.h"
#include "game/meta/RewardedKeysManager.h"

namespace tidepool::core {

LightAndShadowSettings LightAndShadowSettings::FromJson(const engine::JsonField& field) {
    LightAndShadowSettings settings;
    // Without a "sky" member the pointer stays null, which selects the default sky; a colour
    // missing inside it keeps the SkyMaterial value.
    if (auto sky = field.Optional("sky")) {
        auto material = std::make_shared<engine::SkyMaterial>();
        material->name = sky->GetString("name", "");
        material->topColor = sky->GetColor("top", material->topColor);
        material->horizonColor = sky->GetColor("horizon", material->horizonColor);
        material->bottomColor = sky->GetColor("bottom", material->bottomColor);
        settings.customSkyBox = std::move(material);
    }
    // Each read passes the field's present value as its fallback, so an absent member keeps the
    // struct's default, such as 30 for the shadow distance.
    settings.useSkyBoxAsEnvironmentLightingSource =
        field.GetBool("useSkyBoxAsEnvironmentLightingSource", settings.useSkyBoxAsEnvironmentLightingSource);
    settings.ambientColor = field.GetColor("ambientColor", settings.ambientColor);
    settings.useCustomShadowDistance =
        field.GetBool("useCustomShadowDistance", settings.useCustomShadowDistance);
    settings.customShadowDistance = field.GetFloat("customShadowDistance", settings.customShadowDistance);
    return settings;
}

void MiniGameManager::ActivateMiniGame(int miniGameLevelIndex) {
    OnJustBeforeMiniGameActivated(miniGameLevelIndex);
    // The hook before this line builds the variant while the object is inactive, so its behaviours
    // wake to finished content.
    gameObject().SetActive(true);
    OnJustAfterMiniGameActivated();
}

void MiniGameManager::DeActivateMiniGame() {
    OnJustBeforeMiniGameDeActivated();
    gameObject().SetActive(false);
    OnJustAfterMiniGameDeActivated();
}

void MiniGameManager::StartMiniGame() {
    Started.Raise();
}

void MiniGameManager::GainScore(int scoreAmount) {
    Scored.Raise(scoreAmount);
}

void MiniGameManager::FinishMiniGame(bool isSuccessful) {
    if (!isSuccessful) {
        Finished.Raise(false);
        return;
    }
    // The continuation may come after the chest room has closed; by then this mini-game may be gone.
    engine::Ref<MiniGameManager> self(this);
    meta::RewardedKeysManager::CheckKeysAndDo([self] {
        if (self) self->Finished.Raise(true);
    });
}

void MiniGameManager::RestartMiniGame() {
    // Only asks: the mini-game system checks HasOwnRestartSystem() and picks the event that
    // decides between a full reload and a plain announcement.
    RestartedInternally.Raise();
}

}  // namespace tidepool::core
