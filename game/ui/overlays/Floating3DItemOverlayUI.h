#pragma once

#include "engine/core/Ref.h"
#include "game/ui/OverlayUI.h"
#include "game/ui/overlays/Floating3DItemOverlayUIElement.h"

namespace tidepool::ui {

// An overlay holding one floating bubble: opening it puts the bubble back at the overlay's centre and sets it
// drifting; closing it stops and hides the bubble.
class Floating3DItemOverlayUI : public OverlayUI {
public:
    void SetElement(Floating3DItemOverlayUIElement* element) {
        _floating3DItemOverlayUiElement = engine::Ref<Floating3DItemOverlayUIElement>(element);
    }
    Floating3DItemOverlayUIElement* Element() const { return _floating3DItemOverlayUiElement.get(); }

protected:
    explicit Floating3DItemOverlayUI(OverlayTypes type) : OverlayUI(type) {}

    void OnBeforeOpen(const std::any& parameters) override;
    void OnAfterOpen(const std::any& parameters) override;
    void OnBeforeClose() override {}
    void OnAfterClose() override;

private:
    engine::Ref<Floating3DItemOverlayUIElement> _floating3DItemOverlayUiElement;
};

}  // namespace tidepool::ui
