/*
 * Switches the key bubble between floating and popped. ResetBubble undoes what Pop did, while a
 * tap or an outside call leads to Pop, which ends the drift and tells listeners.
 */
#include "game/ui/overlays/Floating3DRewardedKeyBubbleUIElement.h"

#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "game/meta/RewardAnalytics.h"

namespace tidepool::ui {

void Floating3DRewardedKeyBubbleUIElement::SetParts(engine::GameObject* keyObject, engine::Animator* animator,
                                                    std::vector<engine::Collider*> colliders) {
    _keyObject = engine::Ref<engine::GameObject>(keyObject);
    _animator = engine::Ref<engine::Animator>(animator);
    _colliders.clear();
    for (engine::Collider* collider : colliders) _colliders.emplace_back(collider);
}

void Floating3DRewardedKeyBubbleUIElement::OnEnable() {
    ResetBubble();
}

void Floating3DRewardedKeyBubbleUIElement::ResetBubble() {
    // Activates this object if needed, which may run OnEnable and so this method once more; the
    // repeat does no harm, as each step sets a fixed state.
    StartFloating();
    if (engine::GameObject* key = _keyObject.get()) key->SetActive(true);
    _isInGamePopped = false;
    _blocked = false;
    // Under a closed overlay the animator stays inactive even after StartFloating, and the trigger
    // is skipped.
    if (engine::Animator* animator = _animator.get(); animator && animator->IsActiveAndEnabled())
        animator->SetTrigger("Reset");
    SetCollidersEnabled(true);
}

void Floating3DRewardedKeyBubbleUIElement::OnTappedOnTheItem() {
    if (_blocked) return;
    // Set before Pop, so a further press is ignored even while listeners are running.
    _blocked = true;
    Pop(true);
}

void Floating3DRewardedKeyBubbleUIElement::Pop(bool isInGamePop) {
    _isInGamePopped = isInGamePop;
    meta::SendLevelEvent("GD_KeyBalloon_Pop", "Level", {{"DuringLevel", isInGamePop ? 1 : 0}});
    StopFloating();
    SetCollidersEnabled(false);
    if (engine::Animator* animator = _animator.get()) animator->SetTrigger("Pop");
    // Raised last, when the drift has stopped and the colliders are off.
    Popped.Raise(*this);
}

void Floating3DRewardedKeyBubbleUIElement::OnHitToBorder() {
    if (engine::Animator* animator = _animator.get()) animator->SetTrigger("Hit");
}

void Floating3DRewardedKeyBubbleUIElement::SetCollidersEnabled(bool enabled) {
    for (const engine::Ref<engine::Collider>& collider : _colliders)
        if (engine::Collider* c = collider.get()) c->SetEnabled(enabled);
}

}  // namespace tidepool::ui
