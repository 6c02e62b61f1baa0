#pragma once

#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/Subscription.h"
#include "game/core/TweenWrapper.h"
#include "game/ui/PanelUI.h"

namespace tidepool::engine {
class Animator;
class Button;
class GameObject;
class Text;
}  // namespace tidepool::engine

namespace tidepool::core {
class AnimEventTriggerDetector;
}

namespace tidepool::ui {

// The in-level screen: level number and money, every money change animated with a floating figure (and,
// for the mini-game's own score, a praise or scold word), and two buttons, restart and vibration. It hides
// its menu while the level-end popup is up and its restart button while a mini-game that forbids it runs
// and while the chest room is open.
class GamePanelUI final : public PanelUI {
public:
    static constexpr float kScoreTextDelay = 0.85f;

    inline static engine::Event<> RestartLevelClicked;
    inline static engine::Event<> VibrationButtonClicked;

    // The parts of the layout, set by the builder.
    struct Parts {
        engine::Text* levelText = nullptr;
        engine::Text* currentScoreText = nullptr;
        engine::Text* gainedScoreText = nullptr;
        engine::Text* lostScoreText = nullptr;
        engine::Text* positiveFeedbackText = nullptr;
        engine::Text* negativeFeedbackText = nullptr;
        engine::Button* refreshLevelButton = nullptr;
        engine::Button* vibrateButton = nullptr;
        engine::GameObject* vibrateOn = nullptr;
        engine::GameObject* vibrateOff = nullptr;
        engine::GameObject* menuObjects = nullptr;
        engine::Animator* positiveFeedbackAnimator = nullptr;
        engine::Animator* negativeFeedbackAnimator = nullptr;
        engine::Animator* scoreAnimator = nullptr;
        core::AnimEventTriggerDetector* positiveFeedBackAnimEventTrigger = nullptr;
        core::AnimEventTriggerDetector* negativeFeedBackAnimEventTrigger = nullptr;
        std::vector<std::string> positiveFeedbacks;
        std::vector<std::string> negativeFeedbacks;
    };

    GamePanelUI() : PanelUI(PanelTypes::GamePanel) {}
    // Builds the panel from assets/ui/game_panel.json, closed.
    static GamePanelUI& Build(engine::Scene& scene, engine::Transform* parent);
    void SetParts(const Parts& parts);

    // Read by tests and bots: the button hidden while a hiding mini-game runs.
    bool IsRestartButtonShown() const;

protected:
    void OnBeforeOpen(const std::any& parameters) override;
    void OnAfterOpen(const std::any&) override {}
    void OnBeforeClose() override;
    void OnAfterClose() override {}

private:
    void OnLevelSessionStarted();
    void OnLevelSessionScored(int score);
    void OnNonMiniGameRelatedScoreUpdated(int changeAmount);
    void OnRewardedGameOpened();
    void OnRefreshButtonClicked();
    void OnVibrateButtonPressed();
    void ShowFeedback(bool positive);
    void AnimateMoney(int changeAmount, bool gain);
    void SetRestartButtonShown(bool shown);
    void SetMenuShown(bool shown);
    void RefreshVibrationIcons();

    engine::Ref<engine::Text> _levelText, _currentScoreText, _gainedScoreText, _lostScoreText;
    engine::Ref<engine::Text> _positiveFeedbackText, _negativeFeedbackText;
    engine::Ref<engine::Button> _refreshLevelButton, _vibrateButton;
    engine::Ref<engine::GameObject> _vibrateOn, _vibrateOff, _menuObjects;
    engine::Ref<engine::Animator> _positiveFeedbackAnimator, _negativeFeedbackAnimator, _scoreAnimator;
    engine::Ref<core::AnimEventTriggerDetector> _positiveFeedBackAnimEventTrigger,
        _negativeFeedBackAnimEventTrigger;
    std::vector<std::string> _positiveFeedbacks, _negativeFeedbacks;

    engine::Subscriptions _subscriptions;
    engine::Subscription _chestRoomClosedOnce;
};

}  // namespace tidepool::ui
