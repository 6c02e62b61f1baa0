#include "game/meta/RewardedKeysManager.h"

#include "engine/storage/SettingsStore.h"
#include "game/core/ILightAndShadowSettingsOverridable.h"
#include "game/core/LevelManager.h"

namespace tidepool::meta {

void RewardedKeysManager::Initialize() {
    _instance = this;
}

void RewardedKeysManager::OnDestroy() {
    if (_instance == this) _instance = nullptr;
}

bool RewardedKeysManager::IsThisLevelCollected() const {
    return _store.GetInt(LASTKEYCOLLECTEDLEVELKEY, -1) >= core::LevelManager::Session().CurrentLevelIndex();
}

void RewardedKeysManager::CheckKeysAndDo(std::function<void()> onChecked) {
    if (!onChecked) return;
    // Collecting a key the player left in its bubble (and, for a third key, letting the chest room run
    // before the level ends) arrives with the key bubble and the chest room; until they are part of the scene
    // no level can hold an uncollected key, so every level goes on at once.
    onChecked();
}

void RewardedKeysManager::SetChestOpeningMetaMiniGameManager(engine::Behaviour* chestRoom) {
    _chestRoom = engine::Ref<engine::Behaviour>(chestRoom);
}

const core::ILightAndShadowSettingsOverridable* RewardedKeysManager::ChestOpeningMetaMiniGameManager() {
    if (!_instance) return nullptr;
    return dynamic_cast<const core::ILightAndShadowSettingsOverridable*>(_instance->_chestRoom.get());
}

}  // namespace tidepool::meta
