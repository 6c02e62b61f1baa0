#pragma once

#include "engine/math/Types.h"

namespace tidepool::engine {

// The rect a RectTransform's children are laid out in: the parent's rect in its own local space (origin at
// its pivot), with a stamp that changes whenever the rect does. Stamps come from one counter shared by every
// rect, so a child moved under another parent never mistakes the new parent's stamp for the old one's.
struct LayoutSpace {
    Rect rect;
    unsigned stamp = 0;

    static unsigned NextStamp();
};

}  // namespace tidepool::engine
