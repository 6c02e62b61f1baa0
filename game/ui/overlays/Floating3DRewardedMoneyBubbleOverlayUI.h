#pragma once

#include "game/ui/overlays/Floating3DItemOverlayUI.h"

namespace tidepool::ui {

// The money bubble's overlay (Floating3DRewardedMoneyOverlayUI): opened at the start of a money level, closed
// by the bubble's pop animation or at the level's completion.
class Floating3DRewardedMoneyBubbleOverlayUI final : public Floating3DItemOverlayUI {
public:
    Floating3DRewardedMoneyBubbleOverlayUI()
        : Floating3DItemOverlayUI(OverlayTypes::Floating3DRewardedMoneyOverlayUI) {}
};

}  // namespace tidepool::ui
