/*
 * Takes the level-end popup from its opening report to the hand-over to the next level. Build
 * wires the layout's parts into the component, and OnInitialize subscribes to the button and to
 * the keys the animation sends. Those keys drive the rest: one starts the timer, another closes
 * the popup. Button and timer meet in OnNextLevelClicked, where _clickEnabled lets one of them
 * through until OnAfterOpen sets it again.
 */
#include "game/ui/popups/LevelEndPopupUI.h"

#include <any>

#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/tween/TweenSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/core/AnimEventTriggerDetector.h"
#include "game/core/LevelManager.h"
#include "game/ui/UILayout.h"
#include "game/ui/UIManager.h"
#include "services/CV_AnalyticsUtility.h"

namespace tidepool::ui {

LevelEndPopupUI& LevelEndPopupUI::Build(engine::Scene& scene, engine::Transform* parent) {
    const UILayout layout("ui/level_end_popup.json");
    engine::GameObject& root = layout.Build(scene, parent);
    root.SetActive(false);
    Parts parts;
    parts.nextLevelButton = &layout.Part<engine::Button>(root, "Panel/NextLevelButton");
    parts.levelEndAnimator = &layout.Part<engine::Animator>(root, "");
    parts.levelText = &layout.Part<engine::Text>(root, "Panel/LevelText");
    parts.eventTriggerDetector = &layout.Part<core::AnimEventTriggerDetector>(root, "");
    LevelEndPopupUI& popup = root.AddComponent<LevelEndPopupUI>();
    popup.SetParts(parts);
    return popup;
}

void LevelEndPopupUI::SetParts(const Parts& parts) {
    _nextLevelButton = parts.nextLevelButton;
    _levelEndAnimator = parts.levelEndAnimator;
    _levelText = parts.levelText;
    _eventTriggerDetector = parts.eventTriggerDetector;
}

// Subscribes only to the parts that are present at this moment, so SetParts has to run first; a
// part set later would get no handler.
void LevelEndPopupUI::OnInitialize() {
    if (core::AnimEventTriggerDetector* relay = _eventTriggerDetector.get())
        _subscriptions +=
            relay->AnimEventOccured.Subscribe([this](const std::string& key) { OnAnimEvent(key); });
    // The button advances early; the timer advances anyway, and only the first of the two counts.
    if (engine::Button* button = _nextLevelButton.get())
        _subscriptions += button->onClick.Subscribe([this] { OnNextLevelClicked(); });
}

void LevelEndPopupUI::OnBeforeOpen(const std::any&) {
    const core::SessionData& session = core::LevelManager::Session();
    // The session counts levels from zero and players from one: index 0 is reported and shown as
    // level 1.
    const int levelNumber = session.CurrentLevelIndex() + 1;
    services::CV_AnalyticsUtility::SendEventWithParameters(
        "GD_LevelComplete",
        {{"LevelNumber", levelNumber}, {"LevelTag", std::string(core::ToString(session.CurrentLevelID()))}});
    if (engine::Text* text = _levelText.get()) text->SetText("Level " + std::to_string(levelNumber));
    OnLevelEndPopUpOpen.Raise();
}

void LevelEndPopupUI::OnAfterOpen(const std::any& parameters) {
    // The pointer form of any_cast gives null for an empty or non-bool parameter instead of
    // throwing, so such an opening simply gets no transition.
    const bool* success = std::any_cast<bool>(&parameters);
    if (success && *success)
        if (UIManager* ui = UIManager::Instance()) ui->ShowTransition(kRandomTransition);
    _clickEnabled = true;
}

void LevelEndPopupUI::OnAnimEvent(const std::string& key) {
    if (key == "OpeningFinished") {
        // A repeated "OpeningFinished" restarts the wait instead of leaving two timers pending.
        _autoAdvance.Cancel();
        _autoAdvance = core::TweenWrapper::GetWrapped(
            world().System<engine::TweenSystem>().DelayedCall(gameObject(), kAutoAdvanceSeconds,
                                                              [this] { OnNextLevelClicked(); }),
            gameObject());
    } else if (key == "ClosingFinished") {
        // CloseCurrentPopup names no popup, so an event arriving after this one has closed must
        // not reach it.
        if (IsOpen())
            if (UIManager* ui = UIManager::Instance()) ui->CloseCurrentPopup();
    }
}

void LevelEndPopupUI::OnNextLevelClicked() {
    if (!_clickEnabled || !IsOpen()) return;
    // Cleared before the event is raised, so a listener that calls back into this method is turned
    // away at the check above. The popup stays open here; it closes when the animation reports
    // "ClosingFinished".
    _clickEnabled = false;
    _autoAdvance.Cancel();
    if (engine::Animator* animator = _levelEndAnimator.get()) animator->SetTrigger("End");
    NextLevelClicked.Raise();
}

void LevelEndPopupUI::OnBeforeClose() {
    // Covers a closing that did not come through OnNextLevelClicked, which cancels the timer
    // itself.
    _autoAdvance.Cancel();
}

void LevelEndPopupUI::OnAfterClose() {
    OnLevelEndPopUpClose.Raise();
}

}  // namespace tidepool::ui
