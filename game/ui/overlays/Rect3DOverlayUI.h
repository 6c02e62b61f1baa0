#pragma once

#include "game/ui/OverlayUI.h"

namespace tidepool::ui {

// An overlay of world-space rect elements (Rect3DOverlayUIElement) on the bubble stage: every opening lays
// them all out again on the visible rectangle, inactive ones included.
class Rect3DOverlayUI : public OverlayUI {
public:
    void UpdateRectTransforms();

protected:
    explicit Rect3DOverlayUI(OverlayTypes type) : OverlayUI(type) {}

    void OnBeforeOpen(const std::any& parameters) override;
    void OnAfterOpen(const std::any&) override {}
    void OnBeforeClose() override {}
    void OnAfterClose() override {}
};

}  // namespace tidepool::ui
