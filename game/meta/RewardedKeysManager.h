#pragma once

#include <functional>
#include <string_view>

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"

namespace tidepool::engine {
class SettingsStore;
}

namespace tidepool::core {
class ILightAndShadowSettingsOverridable;
}

namespace tidepool::meta {

// The key rules and the chest room. What the level flow needs of it is here: its events, which the mini-game
// system, the player record and the UI listen to, and CheckKeysAndDo, through which every won mini-game
// announces its win.
class RewardedKeysManager final : public engine::Behaviour {
public:
    static constexpr std::string_view LASTKEYCOLLECTEDLEVELKEY = "__LASTKEYCOLLECTEDLEVEL__";

    // The chest room starts to open (before the game is paused), is shown, has closed again.
    inline static engine::Event<> RewardedGameOpening;
    inline static engine::Event<> RewardedGameOpened;
    inline static engine::Event<> RewardedGameClosed;
    // One key collected, after it has been handed to the key slots.
    inline static engine::Event<> BubblePopped;

    explicit RewardedKeysManager(engine::SettingsStore& store) : _store(store) {}

    static RewardedKeysManager* Instance() { return _instance; }

    // Once, at start-up (after the mini-game system, before the tutorial).
    void Initialize();

    // The continuation of a won mini-game. A level without a key bubble, or whose key was already collected,
    // runs onChecked at once.
    static void CheckKeysAndDo(std::function<void()> onChecked);

    // True when the stored level of the last collected key (default -1) is at or after the current level.
    bool IsThisLevelCollected() const;

    // The chest room, whose lighting replaces the mini-game's while it is open; null until one is set.
    void SetChestOpeningMetaMiniGameManager(engine::Behaviour* chestRoom);
    static const core::ILightAndShadowSettingsOverridable* ChestOpeningMetaMiniGameManager();

protected:
    void OnDestroy() override;

private:
    inline static RewardedKeysManager* _instance = nullptr;

    engine::SettingsStore& _store;
    engine::Ref<engine::Behaviour> _chestRoom;
};

}  // namespace tidepool::meta
