#pragma once

#include "game/ui/BaseUI.h"
#include "game/ui/UITypes.h"

namespace tidepool::ui {

// One popup is open at a time, each replacing the last. Its layout starts with a full-screen background
// image that takes every press behind the popup.
class PopupUI : public TypedUI<PopupTypes> {
public:
    PopupTypes PopupType() const { return ElementType(); }

protected:
    explicit PopupUI(PopupTypes type) : TypedUI(type) {}
};

}  // namespace tidepool::ui
