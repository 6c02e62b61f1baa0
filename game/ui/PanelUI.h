#pragma once

#include "game/ui/BaseUI.h"
#include "game/ui/UITypes.h"

namespace tidepool::ui {

// A full-screen base layer; one is active at a time.
class PanelUI : public TypedUI<PanelTypes> {
public:
    PanelTypes PanelType() const { return ElementType(); }

protected:
    explicit PanelUI(PanelTypes type) : TypedUI(type) {}
};

}  // namespace tidepool::ui
