#pragma once

#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/Subscription.h"
#include "engine/input/PointerEvents.h"

namespace tidepool::engine {
class Animator;
class TextMesh;
}  // namespace tidepool::engine
namespace tidepool::core {
class AnimEventTriggerDetector;
}

namespace tidepool::meta::chest_room {

// A chest of the chest room, opened by a tap on its collider. Its money is credited when the opening
// animation reports the lid open (the animation event "Opened"), not at the tap.
class BaseChestBehaviour : public engine::Behaviour, public engine::IPointerClickHandler {
public:
    // (amount, isRewarded): a chest's lid is open; the player record banks the amount at once.
    inline static engine::Event<int, bool> ChestOpened;

    struct Parts {
        engine::TextMesh* moneyAmountText = nullptr;
        engine::Animator* animator = nullptr;
        core::AnimEventTriggerDetector* animEventTriggerDetector = nullptr;
    };
    void SetParts(const Parts& parts);

    virtual bool IsRewarded() const = 0;
    virtual void OnClicked() = 0;
    // Closed again, for the next opening of the room.
    virtual void ResetChest() = 0;

    void SetMoneyAmount(int amount);
    void PlayOpenAnimation();
    int ContainingMoney() const { return _containingMoney; }

    void OnPointerClick(engine::PointerEventData& eventData) override;

protected:
    void Awake() override;

private:
    void OnAnimEvent(const std::string& key);

    engine::Ref<engine::TextMesh> _moneyAmountText;
    engine::Ref<engine::Animator> _animator;
    engine::Ref<core::AnimEventTriggerDetector> _animEventTriggerDetector;
    int _containingMoney = 0;
    engine::Subscription _animEvents;
};

}  // namespace tidepool::meta::chest_room
