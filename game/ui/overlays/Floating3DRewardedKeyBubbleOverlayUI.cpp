/*
 * Passes resets and win-time pops on to the key bubble held by the base overlay.
 */
#include "game/ui/overlays/Floating3DRewardedKeyBubbleOverlayUI.h"

namespace tidepool::ui {

Floating3DRewardedKeyBubbleUIElement* Floating3DRewardedKeyBubbleOverlayUI::Bubble() const {
    // Null when no element is set or it is another kind of bubble; both callers then do nothing.
    return dynamic_cast<Floating3DRewardedKeyBubbleUIElement*>(Element());
}

void Floating3DRewardedKeyBubbleOverlayUI::ResetBubble() {
    if (Floating3DRewardedKeyBubbleUIElement* bubble = Bubble()) bubble->ResetBubble();
}

bool Floating3DRewardedKeyBubbleOverlayUI::PopIfNotPopped() {
    Floating3DRewardedKeyBubbleUIElement* bubble = Bubble();
    if (!bubble || bubble->IsInGamePopped()) return false;
    bubble->Pop(false);
    return true;
}

}  // namespace tidepool::ui
