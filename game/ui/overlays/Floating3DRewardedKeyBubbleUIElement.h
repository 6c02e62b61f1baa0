#pragma once

#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "game/ui/overlays/Floating3DItemOverlayUIElement.h"

namespace tidepool::engine {
class Animator;
class Collider;
class GameObject;
}  // namespace tidepool::engine

namespace tidepool::ui {

// The key bubble: a key inside a bubble. A tap pops it during the level; winning the level pops a bubble the
// player left alone (Pop(false)). Either way Popped is raised and the rewarded-keys manager flies the key to
// its slot. A popped bubble takes no more taps until it is reset; every activation resets it.
class Floating3DRewardedKeyBubbleUIElement final : public Floating3DItemOverlayUIElement {
public:
    // The bubble that popped.
    inline static engine::Event<Floating3DItemOverlayUIElement&> Popped;

    void SetParts(engine::GameObject* keyObject, engine::Animator* animator,
                  std::vector<engine::Collider*> colliders);

    // True when the player popped it with a tap since the last reset.
    bool IsInGamePopped() const { return _isInGamePopped; }
    engine::GameObject* KeyObject() const { return _keyObject.get(); }
    bool IsBlocked() const { return _blocked; }

    // Floating again, key shown, tappable.
    void ResetBubble();
    void Pop(bool isInGamePop);

protected:
    void OnEnable() override;
    void OnTappedOnTheItem() override;
    void OnHitToBorder() override;

private:
    void SetCollidersEnabled(bool enabled);

    bool _isInGamePopped = false;
    engine::Ref<engine::GameObject> _keyObject;
    engine::Ref<engine::Animator> _animator;
    std::vector<engine::Ref<engine::Collider>> _colliders;
    bool _blocked = false;
};

}  // namespace tidepool::ui
