#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/Subscription.h"

namespace tidepool::engine {
class Animator;
class Button;
}  // namespace tidepool::engine

namespace tidepool::core {
class AnimEventTriggerDetector;
}

namespace tidepool::ui {

// The visible content of the rewarded-option popup: a retry button (watch a video) and a no-thanks button,
// both usable only once the opening animation says so ("OnEnableFinished"), and a countdown whose end
// ("CountdownEnded") declines for the player. Built fresh from a template on every opening.
class RewardedOptionPopupVariantUI final : public engine::Behaviour {
public:
    engine::Event<> RetryButtonClicked;
    engine::Event<> NoThanksButtonClicked;

    struct Parts {
        engine::Animator* animator = nullptr;
        engine::Button* retryButton = nullptr;
        engine::Button* noThanksButton = nullptr;
        core::AnimEventTriggerDetector* animEventTriggerDetector = nullptr;
    };
    // The default design, assets/ui/rewarded_option_variant.json: the builder registered as the popup's
    // default template.
    static engine::GameObject& Build(engine::Scene& scene, engine::Transform* parent);
    // By the template's builder, before the variant wakes.
    void SetParts(const Parts& parts);

    // Without a rewarded video the retry button only disables itself: the player can still decline, or the
    // countdown declines for them.
    void OnRetryButtonClicked();
    void OnNoThanksClicked();

    engine::Button* RetryButton() const { return _retryButton.get(); }
    engine::Button* NoThanksButton() const { return _noThanksButton.get(); }

protected:
    void Awake() override;

private:
    void SetButtonsInteractable(bool interactable);

    engine::Ref<engine::Animator> _animator;
    engine::Ref<engine::Button> _retryButton;
    engine::Ref<engine::Button> _noThanksButton;
    engine::Ref<core::AnimEventTriggerDetector> _animEventTriggerDetector;
    engine::Subscriptions _subscriptions;
};

}  // namespace tidepool::ui
