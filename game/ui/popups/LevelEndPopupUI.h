#pragma once

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/Subscription.h"
#include "game/core/TweenWrapper.h"
#include "game/ui/PopupUI.h"

namespace tidepool::engine {
class Animator;
class Button;
class Text;
}  // namespace tidepool::engine

namespace tidepool::core {
class AnimEventTriggerDetector;
}

namespace tidepool::ui {

// Opens when a level session completes, won or lost (the open parameter is the success flag): shows the
// level number, reports the completion, celebrates a win with a transition, and moves on to the next level
// by itself one second after its opening animation ("OpeningFinished"). The advance happens once per
// opening; the closing animation ("ClosingFinished") closes the popup.
class LevelEndPopupUI final : public PopupUI {
public:
    static constexpr float kAutoAdvanceSeconds = 1.f;

    inline static engine::Event<> NextLevelClicked;
    inline static engine::Event<> OnLevelEndPopUpOpen;
    inline static engine::Event<> OnLevelEndPopUpClose;

    struct Parts {
        engine::Button* nextLevelButton = nullptr;
        engine::Animator* levelEndAnimator = nullptr;
        engine::Text* levelText = nullptr;
        core::AnimEventTriggerDetector* eventTriggerDetector = nullptr;
    };

    LevelEndPopupUI() : PopupUI(PopupTypes::LevelEndPopup) {}
    // Builds the popup from assets/ui/level_end_popup.json, closed.
    static LevelEndPopupUI& Build(engine::Scene& scene, engine::Transform* parent);
    void SetParts(const Parts& parts);

    // The advance: once per opening, whether by the timer or by the next-level button.
    void OnNextLevelClicked();

protected:
    void OnInitialize() override;
    void OnBeforeOpen(const std::any& parameters) override;
    void OnAfterOpen(const std::any& parameters) override;
    void OnBeforeClose() override;
    void OnAfterClose() override;

private:
    void OnAnimEvent(const std::string& key);

    engine::Ref<engine::Button> _nextLevelButton;
    engine::Ref<engine::Animator> _levelEndAnimator;
    engine::Ref<engine::Text> _levelText;
    engine::Ref<core::AnimEventTriggerDetector> _eventTriggerDetector;
    bool _clickEnabled = true;
    // The pending advance; a popup closed before it fires must not move the game on.
    core::TweenWrapper _autoAdvance;
    engine::Subscriptions _subscriptions;
};

}  // namespace tidepool::ui
