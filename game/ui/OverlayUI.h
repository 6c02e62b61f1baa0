#pragma once

#include "game/ui/BaseUI.h"
#include "game/ui/UITypes.h"

namespace tidepool::ui {

// Any number of overlays are open together, each at most once.
class OverlayUI : public TypedUI<OverlayTypes> {
public:
    OverlayTypes OverlayType() const { return ElementType(); }

protected:
    explicit OverlayUI(OverlayTypes type) : TypedUI(type) {}
};

}  // namespace tidepool::ui
