/*
 * Runs once per frame as a chain of claims on a single pointer, where an earlier claim ends the
 * frame for the later ones. The pointer's own tick comes first, then a full-screen ad, open
 * prompts and popups, the chest room, the running mini-game's bot and last the bubbles. The
 * answers to the offer and the rate-us prompt are remembered across frames, so that each showing
 * is treated as one decision although the code runs again every frame it stays open.
 */
#include "bots/Autoplayer.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/input/EventSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "game/core/MiniGameManager.h"
#include "game/core/MiniGameSystemManager.h"
#include "game/ui/UIManager.h"
#include "game/ui/overlays/AndroidRateUs.h"
#include "game/ui/popups/RewardedOptionPopupUI.h"
#include "game/ui/popups/RewardedOptionPopupVariantUI.h"
#include "sdk/ads/SimulatedAdScreen.h"

namespace tidepool::bots {
namespace {

// True only when a press really went out: a missing, inactive or disabled button, a covered rect
// and a busy pointer all give false, so callers can simply try again in a later frame.
bool TapButton(BotPointer& pointer, const engine::Button* button) {
    if (!button || !button->IsActiveAndEnabled() || !button->IsInteractable()) return false;
    const auto* rect = button->gameObject().GetComponent<engine::RectTransform>();
    return rect && pointer.Tap(*rect);
}

}  // namespace

Autoplayer::Autoplayer(BotMode mode, uint32_t seed, BotRegistry registry)
    : _mode(mode), _random(seed), _registry(std::move(registry)) {}

void Autoplayer::AnswerRewardedOption() {
    auto* popup =
        ui::UIManager::Instance()->GetPopupUI<ui::RewardedOptionPopupUI>(ui::PopupTypes::RewardedOptionPopup);
    ui::RewardedOptionPopupVariantUI* offer = popup ? popup->CurrentVariant() : nullptr;
    if (!offer) return;
    // The choice is made once per offer and kept while the same variant is shown; drawing again
    // each frame would let the bot waver between the two buttons. In Win mode the comparison
    // short-circuits and no random number is used up.
    if (_offer.get() != offer) {
        _offer = engine::Ref<engine::Behaviour>(offer);
        _watchVideo = _mode == BotMode::Win || _random.Value() < 0.5f;
    }
    // Without a video the retry button stays disabled; declining is all that is left.
    if (!TapButton(*_pointer, _watchVideo ? offer->RetryButton() : offer->NoThanksButton()) && _watchVideo &&
        offer->RetryButton() && !offer->RetryButton()->IsInteractable() && offer->NoThanksButton() &&
        offer->NoThanksButton()->IsInteractable())
        TapButton(*_pointer, offer->NoThanksButton());
}

void Autoplayer::AnswerRateUs(ui::UIManager& uiManager) {
    // One answer per showing: a second tap while it animates away would only restart its closing.
    if (_rateUsAnswered) return;
    auto* prompt = uiManager.GetOverlayUI<ui::AndroidRateUs>(ui::OverlayTypes::AndroidRateUsOverlayUI);
    if (!prompt) return;
    const bool rate = _mode == BotMode::Random && _random.Value() < 0.5f;
    engine::Transform* button = prompt->transform().Find(rate ? kRateButton : kNoThanksButton);
    // Stays false when the button is missing or the tap is refused, so the next frame tries again,
    // in Random mode with a new draw.
    _rateUsAnswered = button && TapButton(*_pointer, button->gameObject().GetComponent<engine::Button>());
}

bool Autoplayer::AnswerPopups() {
    ui::UIManager* uiManager = ui::UIManager::Instance();
    if (!uiManager) return false;
    if (uiManager->IsOverlayOpen(ui::OverlayTypes::AndroidRateUsOverlayUI)) {
        AnswerRateUs(*uiManager);
        return true;
    }
    // Reached only while the prompt is closed, which arms the bot for its next showing.
    _rateUsAnswered = false;
    const std::optional<ui::PopupTypes> popup = ui::UIManager::ActivePopupType();
    if (!popup) return false;
    // The level-end popup moves on by itself; only the offer waits for an answer.
    if (*popup == ui::PopupTypes::RewardedOptionPopup) AnswerRewardedOption();
    return true;
}

void Autoplayer::Update() {
    if (!_pointer) _pointer = std::make_unique<BotPointer>(world().System<engine::EventSystem>());
    // Must come before the early returns below: the press of the previous frame has to be released
    // even when an ad or a popup takes over this one.
    _pointer->Tick();
    // A full-screen ad takes every touch (a tap on it is a click on the ad): wait for it to go.
    if (sdk::SimulatedAdScreen::OnScreen()) return;
    if (AnswerPopups()) return;
    BotContext context{world(), *_pointer, _random, _mode};
    if (_rewards.TickChestRoom(context)) return;

    core::MiniGameManager* running = core::MiniGameSystemManager::CurrentMiniGameManager();
    // Compares instances, so a new run of the same mini-game gets a fresh bot. A null from the
    // registry is remembered too, because _botFor is already set, and the factory is not asked
    // again each frame.
    if (_botFor.get() != running) {
        _botFor = engine::Ref<core::MiniGameManager>(running);
        _bot = running ? _registry.Create(running->GameType(), *running) : nullptr;
    }
    if (_bot && running && running->IsActiveAndEnabled()) _bot->Tick(context);
    // Comes after the bot, which therefore has first claim on the pointer: once it has pressed,
    // another press this frame is refused.
    _rewards.TickBubbles(context);
}

}  // namespace tidepool::bots
