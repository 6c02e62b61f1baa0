/*
 * Passes a tap on to the subclass's OnClicked and turns the animation's "Opened" event into
 * ChestOpened. The amount last given to SetMoneyAmount is the one ChestOpened carries, so a
 * subclass sets it before it calls PlayOpenAnimation.
 */
#include "game/meta/chest_room/BaseChestBehaviour.h"

#include "engine/animation/Animator.h"
#include "engine/render/TextMesh.h"
#include "game/core/AnimEventTriggerDetector.h"
#include "game/core/VibrationManager.h"

namespace tidepool::meta::chest_room {

void BaseChestBehaviour::SetParts(const Parts& parts) {
    _moneyAmountText = engine::Ref<engine::TextMesh>(parts.moneyAmountText);
    _animator = engine::Ref<engine::Animator>(parts.animator);
    _animEventTriggerDetector = engine::Ref<core::AnimEventTriggerDetector>(parts.animEventTriggerDetector);
}

// The relay is looked up once, here, so SetParts has to run first; without a relay the chest still
// animates but ChestOpened is not raised.
void BaseChestBehaviour::Awake() {
    if (core::AnimEventTriggerDetector* relay = _animEventTriggerDetector.get())
        _animEvents = relay->AnimEventOccured.Subscribe([this](const std::string& key) { OnAnimEvent(key); });
}

// Keys other than "Opened" are ignored.
void BaseChestBehaviour::OnAnimEvent(const std::string& key) {
    if (key == "Opened") ChestOpened.Raise(_containingMoney, IsRewarded());
}

void BaseChestBehaviour::SetMoneyAmount(int amount) {
    _containingMoney = amount;
    if (engine::TextMesh* text = _moneyAmountText.get()) text->SetText(std::to_string(amount));
}

void BaseChestBehaviour::PlayOpenAnimation() {
    core::VibrationManager::Vibrate(sdk::HapticTypes::Success, true);
    if (engine::Animator* animator = _animator.get()) animator->SetTrigger("Open");
}

void BaseChestBehaviour::OnPointerClick(engine::PointerEventData&) {
    OnClicked();
}

}  // namespace tidepool::meta::chest_room
