#pragma once

#include <string>
#include <string_view>

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/Subscription.h"
#include "game/ui/overlays/Floating3DItemOverlayUIElement.h"
#include "services/AdResult.h"

namespace tidepool::engine {
class Animator;
}
namespace tidepool::core {
class AnimEventTriggerDetector;
}

namespace tidepool::ui {

// The money bubble: a tap offers a rewarded video ("MoneyBubble") that pays 500 money. While a video is being
// asked for or shown the bubble is blocked; a video watched to the reward pops it (the pop animation's event
// closes the money overlay), any other outcome makes it tappable again. It bumps ("Hit") at every border.
class Floating3DRewardedMoneyBubbleUIElement final : public Floating3DItemOverlayUIElement {
public:
    static constexpr int kRewardedMoneyAmount = 500;
    static constexpr std::string_view kPlacement = "MoneyBubble";

    // The amount paid; the player record banks it at once.
    inline static engine::Event<int> RewardedWatched;

    void SetParts(engine::Animator* animator, core::AnimEventTriggerDetector* animEventTriggerDetector);
    bool IsBlocked() const { return _blocked; }

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnTappedOnTheItem() override;
    void OnHitToBorder() override;

private:
    void OnRewardedAdWatched(const std::string& from, services::AdResult result);

    engine::Ref<engine::Animator> _animator;
    engine::Ref<core::AnimEventTriggerDetector> _animEventTriggerDetector;
    bool _blocked = false;
    engine::Subscription _popFinished;
    engine::Subscription _rewardedWatched;
};

}  // namespace tidepool::ui
