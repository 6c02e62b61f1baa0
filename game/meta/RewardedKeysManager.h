#pragma once

#include <functional>
#include <string_view>

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/Subscription.h"
#include "game/core/TweenWrapper.h"

namespace tidepool::engine {
class Camera;
class Canvas;
class SettingsStore;
}  // namespace tidepool::engine

namespace tidepool::core {
class ILightAndShadowSettingsOverridable;
}
namespace tidepool::ui {
class Floating3DItemOverlayUIElement;
}

namespace tidepool::meta::chest_room {
class ChestOpeningMetaMiniGameManager;
}

namespace tidepool::meta {

// The key rules and the chest room. Key levels carry a key bubble until their key is collected (by a tap, or
// by winning the level); each collected key flies into the key slots and is counted by the player record.
// The third key opens the chest room: the game clock stops, the mini-game's camera and canvas are hidden,
// and when the player leaves the room everything comes back as it was. A level won with its bubble's key as
// the third one completes only after the room has closed, plus a second.
//
// The room's openings and closings are announced by the static events below, which the mini-game system,
// the player record and the UI listen to.
class RewardedKeysManager final : public engine::Behaviour {
public:
    static constexpr std::string_view LASTKEYCOLLECTEDLEVELKEY = "__LASTKEYCOLLECTEDLEVEL__";
    static constexpr int kKeysToOpenChestRoom = 3;
    // Real seconds from the opening (or closing) call to the room being shown (or hidden).
    static constexpr float kRoomSwapSeconds = 0.5f;
    // Real seconds from the room's closing to the completion of the level that opened it.
    static constexpr float kLevelEndDelaySeconds = 1.f;

    // The chest room starts to open (before the game is paused), is shown, has closed again.
    inline static engine::Event<> RewardedGameOpening;
    inline static engine::Event<> RewardedGameOpened;
    inline static engine::Event<> RewardedGameClosed;
    // One key collected, after it has been handed to the key slots.
    inline static engine::Event<> BubblePopped;

    explicit RewardedKeysManager(engine::SettingsStore& store) : _store(store) {}

    static RewardedKeysManager* Instance() { return _instance; }
    // The money of every key-opened chest since start-up; rewarded chests are not counted.
    static int SessionScoreOnlyNonRewarded() { return _sessionScoreOnlyNonRewarded; }

    // Scene set-up, before Initialize: the chest room.
    void SetChestOpeningMetaMiniGameManager(chest_room::ChestOpeningMetaMiniGameManager* chestRoom);
    // The chest room, whose lighting replaces the mini-game's while it is open; null until one is set.
    static const core::ILightAndShadowSettingsOverridable* ChestOpeningMetaMiniGameManager();
    static chest_room::ChestOpeningMetaMiniGameManager* ChestRoom();

    // Once, at start-up (after the mini-game system, before the tutorial): subscribes and opens the key
    // slots.
    void Initialize();

    // The continuation of a won mini-game: collects a key the player left in its bubble and, when that key is
    // the third, runs onChecked a second after the chest room has closed; otherwise runs it at once.
    static void CheckKeysAndDo(std::function<void()> onChecked);

    // True when the stored level of the last collected key (default -1) is at or after the current level.
    bool IsThisLevelCollected() const;

    void OpenChestGame();
    void CloseChestGame();
    // From the opening call until the room has been hidden again.
    bool IsChestGameRunning() const { return _chestGameRunning; }

protected:
    void OnDestroy() override;

private:
    void OnRewardedKeyBubblePopped(ui::Floating3DItemOverlayUIElement& element);
    void OnKeyCountUpdated();
    void OnLevelSessionStarted();
    void OnChestOpened(int amount, bool isRewarded);
    void OnChestGameFinished();
    void OpenKeyBubble();
    engine::TweenHandle RealTimeDelay(float seconds, std::function<void()> action);

    inline static RewardedKeysManager* _instance = nullptr;
    inline static int _sessionScoreOnlyNonRewarded = 0;

    engine::SettingsStore& _store;
    engine::Ref<chest_room::ChestOpeningMetaMiniGameManager> _chestOpeningMetaMiniGameManager;
    // Keeps the physics in step with the transforms while the clock is stopped, so taps hit the chests.
    core::TweenWrapper _transformSyncWrapper;
    core::TweenWrapper _keyBubbleOpening;
    // What the room hid of the mini-game, shown again when it closes.
    engine::Ref<engine::Camera> _hiddenCamera;
    engine::Ref<engine::Canvas> _hiddenCanvas;
    bool _chestGameRunning = false;

    engine::Subscriptions _subscriptions;
    engine::Subscription _levelEndAfterChestRoom;
};

}  // namespace tidepool::meta
