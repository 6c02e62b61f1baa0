/*
 * Taps chests, room buttons and floating bubbles, and holds back while a requested video is
 * outstanding. TickChestRoom gives up an overdue video, notices a new opening of the room and
 * hands over to PlayRoom; TickBubbles serves the frames in which the room left the pointer free.
 * Both depend on _videoPending, which VideoAsked sets and which a reported outcome or the patience
 * limit clears. Chests and bubbles go through TapIfItHits, which first asks the event system what
 * lies under the point, while buttons are handed to the pointer by their rectangle.
 */
#include "bots/meta/RewardsBot.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/input/EventSystem.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "game/meta/RewardedKeysManager.h"
#include "game/meta/chest_room/ChestBehaviour.h"
#include "game/meta/chest_room/ChestOpeningMetaMiniGameManager.h"
#include "game/meta/chest_room/RewardedChestBehaviour.h"
#include "game/ui/UIManager.h"
#include "game/ui/overlays/Floating3DItemOverlayUIsHandler.h"
#include "game/ui/overlays/Floating3DRewardedKeyBubbleOverlayUI.h"
#include "game/ui/overlays/Floating3DRewardedMoneyBubbleOverlayUI.h"
#include "game/ui/overlays/Floating3DRewardedMoneyBubbleUIElement.h"
#include "services/CV_AdUtility.h"

namespace tidepool::bots {
namespace {

using meta::chest_room::BaseChestBehaviour;
using meta::chest_room::ChestBehaviour;
using meta::chest_room::ChestOpeningMetaMiniGameManager;
using meta::chest_room::RewardedChestBehaviour;

// Where a finger lands on a chest: the middle of its lid.
constexpr engine::Vector3 kChestTapOffset{0, 0.7f, 0};

bool Shown(const engine::Button* button) {
    return button && button->IsActiveAndEnabled() && button->IsInteractable();
}

// True means the pointer took the tap; callers mark an offer as tried or a video as asked on that
// result, so a refused tap must stay false.
bool TapButton(BotContext& context, const engine::Button* button) {
    if (!Shown(button)) return false;
    const auto* rect = button->gameObject().GetComponent<engine::RectTransform>();
    return rect && context.pointer.Tap(*rect);
}

// Null unless the overlay is open, its element has the expected type and that element is active,
// so callers need just one null check.
template <class Overlay, class Element>
Element* OpenBubble(ui::OverlayTypes type) {
    ui::UIManager* ui = ui::UIManager::Instance();
    if (!ui || !ui->IsOverlayOpen(type)) return nullptr;
    auto* overlay = ui->GetOverlayUI<Overlay>(type);
    auto* element = overlay ? dynamic_cast<Element*>(overlay->Element()) : nullptr;
    return element && element->IsActiveAndEnabled() ? element : nullptr;
}

}  // namespace

// Whatever the result, an outcome ends the wait. The handler captures this, so the bot must stay
// at its address while subscribed.
RewardsBot::RewardsBot()
    : _videoOutcomes(services::CV_AdUtility::OnRewardedAdWatched.Subscribe(
          [this](const std::string&, const std::string&, services::AdResult) { _videoPending = false; })) {}

// The rate is spread over frames by their length: at 60 frames a second the chance is 1.5 / 60 =
// 0.025 per frame, about 1.5 taps a second at other frame rates too. Unscaled time keeps this
// independent of the game's time scale.
bool RewardsBot::Chance(BotContext& context) const {
    return context.random.Value() < kRandomTapsPerSecond * context.world.Time().UnscaledDeltaTime();
}

bool RewardsBot::TapIfItHits(BotContext& context, engine::Vector3 worldPoint, const engine::Camera& camera,
                             const engine::GameObject& target) {
    const engine::Vector3 screen = camera.WorldToScreenPoint(worldPoint);
    const engine::ScreenInfo& size = context.world.Screen();
    // A point with z at or below zero is not in front of the camera, though its x and y may still
    // look like valid screen coordinates.
    if (screen.z <= 0 || screen.x < 0 || screen.y < 0 || screen.x > static_cast<float>(size.width) ||
        screen.y > static_cast<float>(size.height))
        return false;
    const engine::RaycastResult hit =
        context.world.System<engine::EventSystem>().Raycast(engine::Vector2(screen));
    const engine::GameObject* under = hit.gameObject.get();
    // The hit object may be a child of the target, since a collider or graphic can sit below the
    // object that was aimed at.
    if (!under || (under != &target && !under->transform().IsChildOf(target.transform()))) return false;
    return context.pointer.Tap(engine::Vector2(screen));
}

bool RewardsBot::TapVideoOffer(BotContext& context, engine::Vector3 worldPoint, const engine::Camera& camera,
                               const engine::GameObject& target) {
    // Read before the tap goes out, so that the choice to wait rests on the state the tap was made
    // in. Without a video the tap still counts as made, but nothing is awaited.
    const bool video = services::CV_AdUtility::HasRewardedVideo();
    if (!TapIfItHits(context, worldPoint, camera, target)) return false;
    if (video) VideoAsked(context);
    return true;
}

void RewardsBot::VideoAsked(BotContext& context) {
    _videoPending = true;
    _videoAskedAt = context.world.Time().RealtimeSinceStartup();
    // The next offer waits for the next video from now.
    _offerWaitSince = -1;
}

// The clock starts at the first call without a video, with -1 meaning not started. If that is at
// 100 s, calls return false until 108 s, when tried is set and the result is still false. The
// clock then keeps running, so the next offer, if there is still no video, is passed by at its
// first call instead of after another 8 s.
bool RewardsBot::TakeOffer(BotContext& context, bool& tried) {
    if (services::CV_AdUtility::HasRewardedVideo()) return true;
    const float now = context.world.Time().RealtimeSinceStartup();
    if (_offerWaitSince < 0) _offerWaitSince = now;
    if (now - _offerWaitSince >= kVideoWaitSeconds) tried = true;
    return false;
}

bool RewardsBot::TickChestRoom(BotContext& context) {
    if (_videoPending && context.world.Time().RealtimeSinceStartup() - _videoAskedAt > kVideoPatienceSeconds)
        _videoPending = false;
    const meta::RewardedKeysManager* keys = meta::RewardedKeysManager::Instance();
    const bool running = keys && keys->IsChestGameRunning();
    // Just the change from not running to running clears the tried flags; clearing them on later
    // ticks would make the bot ask for the same offers again.
    if (running && !_roomRunning) {
        _triedRewardedChest = _triedBonusKeys = false;
        _offerWaitSince = -1;
    }
    _roomRunning = running;
    // Checked before running, so the mini-game's bot is held back even when the video was asked
    // for by a bubble outside the room.
    if (_videoPending) return true;
    if (!running) return false;
    PlayRoom(context);
    return true;
}

void RewardsBot::PlayRoom(BotContext& context) {
    ChestOpeningMetaMiniGameManager* room = meta::RewardedKeysManager::ChestRoom();
    // Between the opening call and the room's showing, and while it is swapped out again, there is nothing
    // to tap.
    if (!room || !room->IsOpen() || !room->RoomCamera() || context.pointer.IsPressing()) return;
    const engine::Camera& camera = *room->RoomCamera();
    std::vector<ChestBehaviour*> closed;
    RewardedChestBehaviour* rewarded = nullptr;
    for (BaseChestBehaviour* chest : room->Chests()) {
        if (!chest->IsActiveAndEnabled()) continue;
        // A rewarded chest is kept apart from the closed ones, because it costs no key and is
        // tapped as a video offer.
        if (auto* normal = dynamic_cast<ChestBehaviour*>(chest); normal && !normal->IsOpened())
            closed.push_back(normal);
        if (auto* r = dynamic_cast<RewardedChestBehaviour*>(chest)) rewarded = r;
    }
    auto tapChest = [&](BaseChestBehaviour& chest, bool isVideo) {
        const engine::Vector3 at = chest.transform().Position() + kChestTapOffset;
        return isVideo ? TapVideoOffer(context, at, camera, chest.gameObject())
                       : TapIfItHits(context, at, camera, chest.gameObject());
    };

    if (context.mode == BotMode::Random) {
        if (!Chance(context)) return;
        // Anything a finger can do here: any chest (opened ones too), either button.
        std::vector<BaseChestBehaviour*> chests = room->Chests();
        // The upper bound is exclusive. With 5 chests the draw is 0 to 6: 0 to 4 pick a chest, 5
        // the video button and 6 the leaving button.
        const int pick = context.random.Range(0, static_cast<int>(chests.size()) + 2);
        if (pick < static_cast<int>(chests.size())) {
            BaseChestBehaviour& chest = *chests[static_cast<size_t>(pick)];
            if (chest.IsActiveAndEnabled()) tapChest(chest, chest.IsRewarded());
        } else if (pick == static_cast<int>(chests.size())) {
            const bool video = services::CV_AdUtility::HasRewardedVideo();
            if (TapButton(context, room->WatchRewardedButton()) && video) VideoAsked(context);
        } else {
            TapButton(context, room->NoThanksButton());
        }
        return;
    }

    // The steps below are in order of priority, and a tick ends at the first that applies.
    // Returning even after a failed tap means the same chest is tried again next tick instead of
    // the room being left with a key unspent.
    if (room->GetUsableKey() && !closed.empty()) {
        tapChest(*closed.front(), false);
        return;
    }
    if (!_triedRewardedChest && rewarded && !rewarded->IsClickBlocked()) {
        // The flag takes the result of the tap, so a covered chest stays untried and is aimed at
        // again. When TakeOffer returns false the assignment is skipped, which preserves a flag it
        // may have set itself.
        if (TakeOffer(context, _triedRewardedChest)) _triedRewardedChest = tapChest(*rewarded, true);
        return;
    }
    if (!_triedBonusKeys && Shown(room->WatchRewardedButton())) {
        if (TakeOffer(context, _triedBonusKeys) && TapButton(context, room->WatchRewardedButton())) {
            _triedBonusKeys = true;
            VideoAsked(context);
        }
        return;
    }
    // Keys spent and the offers tried: leave (after the bonus keys the room leaves by itself).
    TapButton(context, room->NoThanksButton());
}

void RewardsBot::TickBubbles(BotContext& context) {
    if (context.pointer.IsPressing() || _videoPending) return;
    // The handler is looked up again for as long as the reference is empty, then reused.
    if (!_stage)
        _stage = engine::Ref<ui::Floating3DItemOverlayUIsHandler>(
            context.world.FindObjectOfType<ui::Floating3DItemOverlayUIsHandler>());
    const engine::Camera* camera = _stage ? _stage->BubbleCamera() : nullptr;
    if (!camera) return;
    if (context.mode == BotMode::Random && !Chance(context)) return;

    auto* key =
        OpenBubble<ui::Floating3DRewardedKeyBubbleOverlayUI, ui::Floating3DRewardedKeyBubbleUIElement>(
            ui::OverlayTypes::Floating3DRewardedKeyOverlayUI);
    // Random mode leaves the key out of about half of its attempts. A key that is absent, blocked
    // or covered lets the same call go on to the money bubble, while a successful key tap returns,
    // keeping it to one tap per call.
    const bool keyFirst = context.mode == BotMode::Win || context.random.Value() < 0.5f;
    if (keyFirst && key && !key->IsBlocked() && !key->IsInGamePopped() && key->IsFloating() &&
        TapIfItHits(context, key->transform().Position(), *camera, key->gameObject()))
        return;
    auto* money =
        OpenBubble<ui::Floating3DRewardedMoneyBubbleOverlayUI, ui::Floating3DRewardedMoneyBubbleUIElement>(
            ui::OverlayTypes::Floating3DRewardedMoneyOverlayUI);
    // The winning player asks only when a video is there; the random one taps regardless.
    if (money && !money->IsBlocked() &&
        (context.mode == BotMode::Random || services::CV_AdUtility::HasRewardedVideo()))
        TapVideoOffer(context, money->transform().Position(), *camera, money->gameObject());
}

}  // namespace tidepool::bots
