/*
 * Drives the panel shown during a level: level number, money, feedback words, and the restart and
 * vibration buttons. Events from the level, mini-game, chest room and level end popup are
 * subscribed to on opening and dropped on closing, and each is turned into texts, animator
 * triggers or shown and hidden objects. The panel changes neither score nor settings itself; it
 * reads them from the session and GameDataManager and raises events for button clicks.
 */
#include "game/ui/panels/GamePanelUI.h"

#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/tween/TweenSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/core/AnimEventTriggerDetector.h"
#include "game/core/Extensions.h"
#include "game/core/GameDataManager.h"
#include "game/core/LevelManager.h"
#include "game/core/MiniGameSystemManager.h"
#include "game/meta/RewardedKeysManager.h"
#include "game/ui/UILayout.h"
#include "game/ui/popups/LevelEndPopupUI.h"

namespace tidepool::ui {

GamePanelUI& GamePanelUI::Build(engine::Scene& scene, engine::Transform* parent) {
    const UILayout layout("ui/game_panel.json");
    engine::GameObject& root = layout.Build(scene, parent);
    // Deactivated before the component is added, so the panel starts out closed.
    root.SetActive(false);
    Parts parts;
    parts.levelText = &layout.Part<engine::Text>(root, "Menu/LevelText");
    parts.currentScoreText = &layout.Part<engine::Text>(root, "Menu/Money/CurrentScoreText");
    parts.gainedScoreText = &layout.Part<engine::Text>(root, "Menu/Money/GainedScoreText");
    parts.lostScoreText = &layout.Part<engine::Text>(root, "Menu/Money/LostScoreText");
    parts.positiveFeedbackText = &layout.Part<engine::Text>(root, "PositiveFeedback");
    parts.negativeFeedbackText = &layout.Part<engine::Text>(root, "NegativeFeedback");
    parts.refreshLevelButton = &layout.Part<engine::Button>(root, "Menu/RestartButton");
    parts.vibrateButton = &layout.Part<engine::Button>(root, "Menu/VibrateButton");
    parts.vibrateOn = &layout.Object(root, "Menu/VibrateButton/On");
    parts.vibrateOff = &layout.Object(root, "Menu/VibrateButton/Off");
    parts.menuObjects = &layout.Object(root, "Menu");
    parts.positiveFeedbackAnimator = &layout.Part<engine::Animator>(root, "PositiveFeedback");
    parts.negativeFeedbackAnimator = &layout.Part<engine::Animator>(root, "NegativeFeedback");
    parts.scoreAnimator = &layout.Part<engine::Animator>(root, "Menu/Money");
    parts.positiveFeedBackAnimEventTrigger =
        &layout.Part<core::AnimEventTriggerDetector>(root, "PositiveFeedback");
    parts.negativeFeedBackAnimEventTrigger =
        &layout.Part<core::AnimEventTriggerDetector>(root, "NegativeFeedback");
    // The feedback words come from the layout file itself, not from an object in the built
    // hierarchy.
    parts.positiveFeedbacks = layout.Root()["positiveFeedbacks"].AsStringList();
    parts.negativeFeedbacks = layout.Root()["negativeFeedbacks"].AsStringList();
    GamePanelUI& panel = root.AddComponent<GamePanelUI>();
    panel.SetParts(parts);
    return panel;
}

void GamePanelUI::SetParts(const Parts& parts) {
    _levelText = parts.levelText;
    _currentScoreText = parts.currentScoreText;
    _gainedScoreText = parts.gainedScoreText;
    _lostScoreText = parts.lostScoreText;
    _positiveFeedbackText = parts.positiveFeedbackText;
    _negativeFeedbackText = parts.negativeFeedbackText;
    _refreshLevelButton = parts.refreshLevelButton;
    _vibrateButton = parts.vibrateButton;
    _vibrateOn = parts.vibrateOn;
    _vibrateOff = parts.vibrateOff;
    _menuObjects = parts.menuObjects;
    _positiveFeedbackAnimator = parts.positiveFeedbackAnimator;
    _negativeFeedbackAnimator = parts.negativeFeedbackAnimator;
    _scoreAnimator = parts.scoreAnimator;
    _positiveFeedBackAnimEventTrigger = parts.positiveFeedBackAnimEventTrigger;
    _negativeFeedBackAnimEventTrigger = parts.negativeFeedBackAnimEventTrigger;
    _positiveFeedbacks = parts.positiveFeedbacks;
    _negativeFeedbacks = parts.negativeFeedbacks;
}

// Looks at the button's own flag, so a button that is out of sight only because the menu around it
// is hidden still counts as shown. The chest room handler relies on this when it remembers the
// state.
bool GamePanelUI::IsRestartButtonShown() const {
    return _refreshLevelButton && _refreshLevelButton->gameObject().ActiveSelf();
}

// Every subscription made here goes into one list that OnBeforeClose clears; without that,
// reopening the panel would make each click and score count twice.
void GamePanelUI::OnBeforeOpen(const std::any&) {
    if (engine::Button* button = _refreshLevelButton.get())
        _subscriptions += button->onClick.Subscribe([this] { OnRefreshButtonClicked(); });
    if (engine::Button* button = _vibrateButton.get())
        _subscriptions += button->onClick.Subscribe([this] { OnVibrateButtonPressed(); });
    _subscriptions +=
        core::LevelManager::Scored.Subscribe([this](int score) { OnLevelSessionScored(score); });
    _subscriptions += core::LevelManager::NonMiniGameRelatedScoreUpdated.Subscribe(
        [this](int amount) { OnNonMiniGameRelatedScoreUpdated(amount); });
    _subscriptions += core::LevelManager::LevelSessionStarted.Subscribe([this] { OnLevelSessionStarted(); });
    _subscriptions += core::MiniGameSystemManager::MiniGameStartedWithHideRestartOption.Subscribe(
        [this] { SetRestartButtonShown(false); });
    _subscriptions += core::MiniGameSystemManager::MiniGameFinishedWithHideRestartOption.Subscribe(
        [this] { SetRestartButtonShown(true); });
    _subscriptions +=
        meta::RewardedKeysManager::RewardedGameOpened.Subscribe([this] { OnRewardedGameOpened(); });
    // Hides the menu as a whole and leaves the restart button's own flag alone, so the button
    // returns in the state it had.
    _subscriptions += LevelEndPopupUI::OnLevelEndPopUpOpen.Subscribe([this] { SetMenuShown(false); });
    _subscriptions += LevelEndPopupUI::OnLevelEndPopUpClose.Subscribe([this] { SetMenuShown(true); });
    // Builds a handler that hides the given feedback object once its animation reports
    // FeedBackAnimEnd; other keys are ignored. It holds a Ref, so an event after the object's
    // destruction does nothing.
    auto hideWhenDone = [](engine::Animator* animator) {
        engine::Ref<engine::Animator> target(animator);
        return [target](const std::string& key) {
            if (key == "FeedBackAnimEnd" && target) target->gameObject().SetActive(false);
        };
    };
    if (core::AnimEventTriggerDetector* relay = _positiveFeedBackAnimEventTrigger.get())
        _subscriptions += relay->AnimEventOccured.Subscribe(hideWhenDone(_positiveFeedbackAnimator.get()));
    if (core::AnimEventTriggerDetector* relay = _negativeFeedBackAnimEventTrigger.get())
        _subscriptions += relay->AnimEventOccured.Subscribe(hideWhenDone(_negativeFeedbackAnimator.get()));
    // The setting may have changed while the panel was closed.
    RefreshVibrationIcons();
}

void GamePanelUI::OnBeforeClose() {
    _subscriptions.Clear();
    // Lives outside the list and has to be dropped separately, or a chest room closing later would
    // still call into the closed panel.
    _chestRoomClosedOnce.Reset();
}

void GamePanelUI::OnLevelSessionStarted() {
    const core::SessionData& session = core::LevelManager::Session();
    // The index counts from zero, so index 0 reads "Level 1".
    if (engine::Text* text = _levelText.get())
        text->SetText("Level " + std::to_string(session.CurrentLevelIndex() + 1));
    // Written directly, without the gain or loss animation, since a new session is a fresh
    // starting figure rather than a change.
    if (engine::Text* text = _currentScoreText.get()) text->SetText(std::to_string(session.Score()));
}

// A mini-game's zero scolds (nothing gained); money from elsewhere counts zero as a gain.
void GamePanelUI::OnLevelSessionScored(int score) {
    ShowFeedback(score > 0);
    AnimateMoney(score, score > 0);
}

void GamePanelUI::OnNonMiniGameRelatedScoreUpdated(int changeAmount) {
    AnimateMoney(changeAmount, changeAmount >= 0);
}

void GamePanelUI::ShowFeedback(bool positive) {
    // Hides both words first, so a quick second score can't leave praise and scolding on screen
    // together.
    for (engine::Animator* animator : {_positiveFeedbackAnimator.get(), _negativeFeedbackAnimator.get()})
        if (animator) animator->gameObject().SetActive(false);
    engine::Text* text = positive ? _positiveFeedbackText.get() : _negativeFeedbackText.get();
    const std::vector<std::string>& words = positive ? _positiveFeedbacks : _negativeFeedbacks;
    if (text) text->SetText(core::Extensions::PickRandom(words, world().Random()));
    if (engine::Animator* animator =
            positive ? _positiveFeedbackAnimator.get() : _negativeFeedbackAnimator.get()) {
        // The object was hidden just above, so it is shown again before its animator gets the
        // trigger.
        animator->gameObject().SetActive(true);
        animator->SetTrigger(positive ? "Success" : "Fail");
    }
}

void GamePanelUI::AnimateMoney(int changeAmount, bool gain) {
    // The level manager added the change before announcing it, so the figure to land on is already there.
    const int target = core::LevelManager::Session().Score();
    // A negative number brings its own minus sign, so only gains need one added: 50 reads "+50"
    // and -30 reads "-30". A zero reads "+0" as a gain and "0" as a loss.
    if (engine::Text* text = gain ? _gainedScoreText.get() : _lostScoreText.get())
        text->SetText(gain ? "+" + std::to_string(changeAmount) : std::to_string(changeAmount));
    if (engine::Animator* animator = _scoreAnimator.get()) animator->SetTrigger(gain ? "Gain" : "Loss");
    engine::Ref<engine::Text> scoreText = _currentScoreText;
    // Holds the total back while the change animates. The target is captured by value: from 100, a
    // gain of 50 and then one of 20 write 150 and 170 in turn, each after its own delay.
    world().System<engine::TweenSystem>().DelayedCall(gameObject(), kScoreTextDelay, [scoreText, target] {
        if (scoreText) scoreText->SetText(std::to_string(target));
    });
}

void GamePanelUI::OnRewardedGameOpened() {
    // Read before the button is hidden, so a button that a mini-game had already hidden stays
    // hidden when the chest room closes.
    const bool wasShown = IsRestartButtonShown();
    SetRestartButtonShown(false);
    // Assigned rather than added to the list, so that one handler at most waits for the closing
    // and it carries the latest remembered state.
    _chestRoomClosedOnce = meta::RewardedKeysManager::RewardedGameClosed.Subscribe([this, wasShown] {
        _chestRoomClosedOnce.Reset();
        SetRestartButtonShown(wasShown);
    });
}

void GamePanelUI::OnRefreshButtonClicked() {
    // Only announces the click; the restart itself is up to the subscribers.
    RestartLevelClicked.Raise();
}

void GamePanelUI::OnVibrateButtonPressed() {
    VibrationButtonClicked.Raise();
    // Follows the event, so the icons show the setting as the subscribers left it.
    RefreshVibrationIcons();
}

// Sets the button's own flag, so a change made while the menu is hidden shows once the menu is
// back.
void GamePanelUI::SetRestartButtonShown(bool shown) {
    if (engine::Button* button = _refreshLevelButton.get()) button->gameObject().SetActive(shown);
}

void GamePanelUI::SetMenuShown(bool shown) {
    if (engine::GameObject* menu = _menuObjects.get()) menu->SetActive(shown);
}

// Both icons follow the one stored setting in opposite directions, so they never show together.
void GamePanelUI::RefreshVibrationIcons() {
    const bool on = core::GameDataManager::IsVibrateEnabled();
    if (engine::GameObject* icon = _vibrateOn.get()) icon->SetActive(on);
    if (engine::GameObject* icon = _vibrateOff.get()) icon->SetActive(!on);
}

}  // namespace tidepool::ui
