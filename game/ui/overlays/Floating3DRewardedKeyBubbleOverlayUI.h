#pragma once

#include "game/ui/overlays/Floating3DItemOverlayUI.h"
#include "game/ui/overlays/Floating3DRewardedKeyBubbleUIElement.h"

namespace tidepool::ui {

// The key bubble's overlay (Floating3DRewardedKeyOverlayUI): opened at the start of a key level whose key is
// still to be collected, closed at the start of any other level.
class Floating3DRewardedKeyBubbleOverlayUI final : public Floating3DItemOverlayUI {
public:
    Floating3DRewardedKeyBubbleOverlayUI()
        : Floating3DItemOverlayUI(OverlayTypes::Floating3DRewardedKeyOverlayUI) {}

    void ResetBubble();
    // Pops a bubble the player has not popped with a tap in this level (the key is collected by winning) and
    // says whether it did.
    bool PopIfNotPopped();

private:
    Floating3DRewardedKeyBubbleUIElement* Bubble() const;
};

}  // namespace tidepool::ui
