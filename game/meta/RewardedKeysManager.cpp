/*
 * Turns collected keys into visits to the chest room and holds back the end of a level until such
 * a visit is over. A popped bubble places its key in a slot; when the key count changes, the level
 * is marked collected, and a full count opens the room. Opening freezes game time and closing
 * restores it, and both swap cameras after a real-time delay while a transition plays.
 * _chestGameRunning covers the visit up to the end of the closing swap, and RewardedGameClosed
 * then releases a level end waiting in CheckKeysAndDo.
 */
#include "game/meta/RewardedKeysManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Camera.h"
#include "engine/storage/SettingsStore.h"
#include "engine/tween/TweenSystem.h"
#include "engine/ui/Canvas.h"
#include "game/core/GameDataManager.h"
#include "game/core/LevelManager.h"
#include "game/core/MiniGameManager.h"
#include "game/core/MiniGameSystemManager.h"
#include "game/meta/RewardAnalytics.h"
#include "game/meta/chest_room/BaseChestBehaviour.h"
#include "game/meta/chest_room/ChestOpeningMetaMiniGameManager.h"
#include "game/ui/UIManager.h"
#include "game/ui/overlays/Floating3DRewardedKeyBubbleOverlayUI.h"
#include "game/ui/overlays/Floating3DRewardedKeyBubbleUIElement.h"
#include "game/ui/overlays/KeySlotsRect3DOverlayUI.h"

namespace tidepool::meta {

void RewardedKeysManager::SetChestOpeningMetaMiniGameManager(
    chest_room::ChestOpeningMetaMiniGameManager* chestRoom) {
    _chestOpeningMetaMiniGameManager = engine::Ref<chest_room::ChestOpeningMetaMiniGameManager>(chestRoom);
}

const core::ILightAndShadowSettingsOverridable* RewardedKeysManager::ChestOpeningMetaMiniGameManager() {
    return ChestRoom();
}

// Null before Initialize and after OnDestroy even if a room was set, since the lookup goes through
// _instance.
chest_room::ChestOpeningMetaMiniGameManager* RewardedKeysManager::ChestRoom() {
    return _instance ? _instance->_chestOpeningMetaMiniGameManager.get() : nullptr;
}

void RewardedKeysManager::Initialize() {
    _instance = this;
    _subscriptions += ui::Floating3DRewardedKeyBubbleUIElement::Popped.Subscribe(
        [this](ui::Floating3DItemOverlayUIElement& element) { OnRewardedKeyBubblePopped(element); });
    _subscriptions += core::GameDataManager::KeyCountUpdated.Subscribe([this] { OnKeyCountUpdated(); });
    _subscriptions += core::LevelManager::LevelSessionStarted.Subscribe([this] { OnLevelSessionStarted(); });
    _subscriptions += chest_room::BaseChestBehaviour::ChestOpened.Subscribe(
        [this](int amount, bool isRewarded) { OnChestOpened(amount, isRewarded); });
    if (ui::UIManager* ui = ui::UIManager::Instance())
        ui->OpenOverlay(ui::OverlayTypes::KeySlotsRect3DOverlayUI);
    // The room has to be set before Initialize runs: its finish event is subscribed only here, and
    // that event is what leads to CloseChestGame.
    if (chest_room::ChestOpeningMetaMiniGameManager* room = _chestOpeningMetaMiniGameManager.get())
        _subscriptions += room->ChestGameFinished.Subscribe([this] { OnChestGameFinished(); });
}

void RewardedKeysManager::OnDestroy() {
    // Only the current instance clears the shared state, so destroying an older one leaves its
    // successor's alone.
    if (_instance != this) return;
    _instance = nullptr;
    _sessionScoreOnlyNonRewarded = 0;
}

// Levels count as collected up to the stored index: with 4 stored, indexes 0 to 4 are collected
// and 5 is not. The default of -1 leaves level 0 uncollected in a fresh store.
bool RewardedKeysManager::IsThisLevelCollected() const {
    return _store.GetInt(LASTKEYCOLLECTEDLEVELKEY, -1) >= core::LevelManager::Session().CurrentLevelIndex();
}

// Runs on the real clock because the room swap has to happen while the time scale is 0.
engine::TweenHandle RewardedKeysManager::RealTimeDelay(float seconds, std::function<void()> action) {
    return world()
        .System<engine::TweenSystem>()
        .DelayedCall(gameObject(), seconds, std::move(action))
        .SetIgnoreTimeScale(true);
}

void RewardedKeysManager::OnLevelSessionStarted() {
    // An opening still pending from the previous session could otherwise show a bubble in a level
    // that has none.
    _keyBubbleOpening.Cancel();
    if (!core::LevelManager::Session().IsKeyBubbledLevel() || IsThisLevelCollected()) {
        if (ui::UIManager* ui = ui::UIManager::Instance())
            ui->CloseOverlay(ui::OverlayTypes::Floating3DRewardedKeyOverlayUI);
        return;
    }
    // One physics step of game time later, as the level's own objects have settled.
    _keyBubbleOpening = core::TweenWrapper::GetWrapped(
        world().System<engine::TweenSystem>().DelayedCall(gameObject(), world().Time().FixedDeltaTime(),
                                                          [this] { OpenKeyBubble(); }),
        gameObject());
}

void RewardedKeysManager::OpenKeyBubble() {
    ui::UIManager* ui = ui::UIManager::Instance();
    if (!ui) return;
    // The same overlay serves level after level, so its bubble is reset before it opens again.
    if (auto* overlay = ui->GetOverlayUI<ui::Floating3DRewardedKeyBubbleOverlayUI>(
            ui::OverlayTypes::Floating3DRewardedKeyOverlayUI))
        overlay->ResetBubble();
    ui->OpenOverlay(ui::OverlayTypes::Floating3DRewardedKeyOverlayUI);
}

void RewardedKeysManager::OnRewardedKeyBubblePopped(ui::Floating3DItemOverlayUIElement& element) {
    // Read before the player record counts the key, so the first key goes to slot 0.
    const int slotIndex = core::GameDataManager::KeyCount();
    engine::GameObject* keyObject = nullptr;
    if (auto* bubble = dynamic_cast<ui::Floating3DRewardedKeyBubbleUIElement*>(&element))
        keyObject = bubble->KeyObject();
    // An element of another kind, or a bubble without a key object, fills no slot, but
    // BubblePopped is still raised.
    if (keyObject) {
        if (ui::UIManager* ui = ui::UIManager::Instance())
            if (auto* slots =
                    ui->GetOverlayUI<ui::KeySlotsRect3DOverlayUI>(ui::OverlayTypes::KeySlotsRect3DOverlayUI))
                slots->PlaceKey(slotIndex, *keyObject, {});
        keyObject->SetActive(false);
    }
    BubblePopped.Raise();
}

void RewardedKeysManager::OnKeyCountUpdated() {
    // Also on the reset to 0 as the room opens: the level stays collected, so a restart shows no bubble.
    _store.SetInt(LASTKEYCOLLECTEDLEVELKEY, core::LevelManager::Session().CurrentLevelIndex());
    if (core::GameDataManager::KeyCount() == kKeysToOpenChestRoom) OpenChestGame();
}

void RewardedKeysManager::OpenChestGame() {
    if (_chestGameRunning) return;
    _chestGameRunning = true;
    RewardedGameOpening.Raise();
    world().Time().SetTimeScale(0.f);
    _transformSyncWrapper.Cancel();
    // Game time now stands still, so a looping tween on the real clock syncs transforms into the
    // physics world about once per fixed step. SetLoopClamp(0) keeps it looping, and
    // SetOnCompleteOnRepeat makes the completion run at each repeat. CloseChestGame cancels it.
    _transformSyncWrapper = core::TweenWrapper::GetWrapped(
        world()
            .System<engine::TweenSystem>()
            .Value(gameObject(), 0.f, 1.f, world().Time().FixedDeltaTime())
            .SetIgnoreTimeScale(true)
            .SetLoopClamp(0)
            .SetOnCompleteOnRepeat(true)
            .SetOnComplete([this] { world().System<engine::PhysicsWorld>().SyncTransforms(); }),
        gameObject());
    if (ui::UIManager* ui = ui::UIManager::Instance())
        ui->ShowTransition(ui::TransitionParticleTypes::GoldenKeyParticles);
    RealTimeDelay(kRoomSwapSeconds, [this] {
        // Cleared first so that closing restores only what this opening hid, even when the
        // mini-game has no camera or canvas.
        _hiddenCamera.Reset();
        _hiddenCanvas.Reset();
        if (core::MiniGameManager* miniGame = core::MiniGameSystemManager::CurrentMiniGameManager()) {
            if (engine::Camera* camera = miniGame->MiniGameCamera()) {
                _hiddenCamera = engine::Ref<engine::Camera>(camera);
                camera->gameObject().SetActive(false);
            }
            if (engine::Canvas* canvas = miniGame->MiniGameCanvas()) {
                _hiddenCanvas = engine::Ref<engine::Canvas>(canvas);
                canvas->SetEnabled(false);
            }
        }
        if (chest_room::ChestOpeningMetaMiniGameManager* room = _chestOpeningMetaMiniGameManager.get())
            room->Open();
        RewardedGameOpened.Raise();
    });
}

void RewardedKeysManager::OnChestGameFinished() {
    CloseChestGame();
}

void RewardedKeysManager::CloseChestGame() {
    if (!_chestGameRunning) return;
    _transformSyncWrapper.Cancel();
    world().Time().SetTimeScale(1.f);
    // The total carries over from one visit to the next until OnDestroy, so it is a running sum
    // and not this room's takings.
    SendLevelEvent("UI_Screen_ChestRoom_Close", "LevelIndex", {{"TotalMoney", _sessionScoreOnlyNonRewarded}});
    if (ui::UIManager* ui = ui::UIManager::Instance()) ui->ShowTransition(ui::kRandomTransition);
    RealTimeDelay(kRoomSwapSeconds, [this] {
        if (engine::Camera* camera = _hiddenCamera.get()) camera->gameObject().SetActive(true);
        if (engine::Canvas* canvas = _hiddenCanvas.get()) canvas->SetEnabled(true);
        _hiddenCamera.Reset();
        _hiddenCanvas.Reset();
        if (chest_room::ChestOpeningMetaMiniGameManager* room = _chestOpeningMetaMiniGameManager.get())
            room->Close();
        // Until here OpenChestGame returns early, so a second visit cannot start during the
        // closing transition. The flag drops before the event, so listeners already see the visit
        // as over.
        _chestGameRunning = false;
        RewardedGameClosed.Raise();
    });
}

void RewardedKeysManager::OnChestOpened(int amount, bool isRewarded) {
    if (!isRewarded) _sessionScoreOnlyNonRewarded += amount;
}

// Settles the level's key before the level may end. The callback runs at once when nothing is left
// to settle: no manager, a level without a bubble, a key already collected, or no overlay. An
// empty callback is ignored.
void RewardedKeysManager::CheckKeysAndDo(std::function<void()> onChecked) {
    if (!onChecked) return;
    RewardedKeysManager* self = _instance;
    if (!self || !core::LevelManager::Session().IsKeyBubbledLevel() || self->IsThisLevelCollected()) {
        onChecked();
        return;
    }
    ui::UIManager* ui = ui::UIManager::Instance();
    auto* overlay = ui ? ui->GetOverlayUI<ui::Floating3DRewardedKeyBubbleOverlayUI>(
                             ui::OverlayTypes::Floating3DRewardedKeyOverlayUI)
                       : nullptr;
    if (!overlay) {
        onChecked();
        return;
    }
    // One key short of a full set, this level's key opens the room, so the callback must wait. The
    // subscription is made before the pop so that it is in place whatever the pop sets off, and it
    // adds a real-time pause after the room closes.
    if (core::GameDataManager::KeyCount() == kKeysToOpenChestRoom - 1) {
        self->_levelEndAfterChestRoom = RewardedGameClosed.Subscribe([self, onChecked] {
            self->_levelEndAfterChestRoom.Reset();
            self->RealTimeDelay(kLevelEndDelaySeconds, onChecked);
        });
        // True means the bubble popped just now and the subscription will run the callback.
        // Otherwise no visit is expected from this call, and waiting could hold up the level end
        // for good.
        if (overlay->PopIfNotPopped()) return;
        self->_levelEndAfterChestRoom.Reset();
        onChecked();
        return;
    }
    // This key still leaves the set incomplete, so no room opens and the level can end without
    // waiting.
    overlay->PopIfNotPopped();
    onChecked();
}

}  // namespace tidepool::meta
