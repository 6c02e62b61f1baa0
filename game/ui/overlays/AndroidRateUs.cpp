/*
 * Runs the prompt that asks for a rating. Enable decides from counters and a state kept in the
 * settings store whether a call shows it, and opens it through UIManager so that it is tracked
 * like other overlays. Both buttons and Disable lead to CloseWithAnimation, which plays the ending
 * and leaves the actual closing to a callback. Build must supply the parts before the overlay is
 * initialised, since OnInitialize binds the rate button.
 */
#include "game/ui/overlays/AndroidRateUs.h"

#include "engine/animation/Animator.h"
#include "engine/log/Log.h"
#include "engine/storage/SettingsStore.h"
#include "engine/ui/Button.h"
#include "game/core/AnimationPlayback.h"
#include "game/core/GameConfig.h"
#include "game/ui/UILayout.h"
#include "game/ui/UIManager.h"
#include "services/Conveyo.h"

namespace tidepool::ui {

AndroidRateUs& AndroidRateUs::Build(engine::Scene& scene, engine::Transform* parent,
                                    engine::SettingsStore& store) {
    const UILayout layout("ui/rate_us_overlay.json");
    engine::GameObject& root = layout.Build(scene, parent);
    // Deactivated before the overlay component is added, so the component joins an inactive
    // object, the state BaseUI expects until Open.
    root.SetActive(false);
    Parts parts;
    parts.animator = &layout.Part<engine::Animator>(root, "");
    parts.noThanksButton = &layout.Part<engine::Button>(root, "Panel/NoThanksButton");
    parts.rateButton = &layout.Part<engine::Button>(root, "Panel/RateButton");
    // Read from the top of the file, beside "layout", because it is a setting of the prompt and
    // not part of the tree.
    parts.maxShowCount = layout.Root()["maxShowCount"].AsInt();
    AndroidRateUs& overlay = root.AddComponent<AndroidRateUs>(store);
    overlay.SetParts(parts);
    return overlay;
}

void AndroidRateUs::SetParts(const Parts& parts) {
    _animator = parts.animator;
    _noThanksButton = parts.noThanksButton;
    _rateButton = parts.rateButton;
    _maxShowCount = parts.maxShowCount;
}

void AndroidRateUs::OnInitialize() {
    // The rate button is part of the prompt's design and stays bound for the whole run.
    if (engine::Button* button = _rateButton.get())
        _rateClick = button->onClick.Subscribe([this] { OnRateUsClicked(); });
}

void AndroidRateUs::Enable() {
    // A store without the key reads as kAsking, so a new player is eligible. In any other state
    // the call ends before the attempt is counted.
    if (_store.GetInt(kStateKey, kAsking) != kAsking) return;
    const int attempts = _store.GetInt(kAttemptCountKey, 0);
    _store.SetInt(kAttemptCountKey, attempts + 1);
    const int cadence = core::GameConfig::RateUsShowInEachXCall();
    if (cadence < 1) {
        engine::Log::Warning("Rate us: a cadence of " + std::to_string(cadence) + " shows no prompt");
        return;
    }
    // The count before this call decides: with a cadence of 3 the 1st, 4th, 7th ... eligible call shows.
    if (attempts % cadence != 0) return;
    if (UIManager* ui = UIManager::Instance()) ui->OpenOverlay(OverlayTypes::AndroidRateUsOverlayUI);
    const int shows = _store.GetInt(kShowCountKey, 0) + 1;
    _store.SetInt(kShowCountKey, shows);
    // With a limit of 2, the first show stores 1 and keeps asking; the second stores 2 and ends
    // the prompts. Using >= also covers a stored count already above a limit that was later
    // lowered.
    if (shows >= _maxShowCount) _store.SetInt(kStateKey, kShownEnough);
}

void AndroidRateUs::OnBeforeOpen(const std::any&) {
    if (engine::Button* button = _noThanksButton.get())
        _noThanksClick = button->onClick.Subscribe([this] { OnNoThanksClicked(); });
}

void AndroidRateUs::OnAfterOpen(const std::any&) {
    if (engine::Animator* animator = _animator.get()) animator->Play("Rate_Us_Opening");
}

void AndroidRateUs::OnRateUsClicked() {
    if (services::Conveyo::Instance()) services::Conveyo::Rating().Rate();
    // This overwrites kShownEnough when the current show was the last one allowed.
    _store.SetInt(kStateKey, kRated);
    CloseWithAnimation();
}

void AndroidRateUs::OnNoThanksClicked() {
    CloseWithAnimation();
}

void AndroidRateUs::Disable() {
    CloseWithAnimation();
}

// The overlay stays in the manager's active list until the callback runs. The manager is fetched
// at that moment, not captured, as it may be gone by then. A second callback, after another press,
// finds the type no longer listed and closes nothing.
void AndroidRateUs::CloseWithAnimation() {
    core::PlayAnimationNamed(
        *this, "Rate_Us_Ending", _animator.get(),
        [] {
            if (UIManager* ui = UIManager::Instance()) ui->CloseOverlay(OverlayTypes::AndroidRateUsOverlayUI);
        },
        1.f);
}

}  // namespace tidepool::ui
