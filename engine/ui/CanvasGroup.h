#pragma once

#include <cmath>

#include "engine/core/Behaviour.h"
#include "engine/math/Mathf.h"

namespace tidepool::engine {

// Fades and gates a whole branch of a canvas: its alpha multiplies into every graphic below it, and a group
// that is not interactable or does not block raycasts makes every selectable below it inert or every graphic
// below it transparent to the pointer. Groups nest by multiplying (alpha) and combining with "and" (flags);
// a disabled group has no effect.
class CanvasGroup final : public Behaviour {
public:
    float Alpha() const { return _alpha; }
    // Clamped to [0, 1]; NaN is ignored.
    void SetAlpha(float alpha) {
        if (!std::isnan(alpha)) _alpha = Mathf::Clamp01(alpha);
    }
    bool Interactable() const { return _interactable; }
    void SetInteractable(bool interactable) { _interactable = interactable; }
    bool BlocksRaycasts() const { return _blocksRaycasts; }
    void SetBlocksRaycasts(bool blocks) { _blocksRaycasts = blocks; }

private:
    float _alpha = 1;
    bool _interactable = true;
    bool _blocksRaycasts = true;
};

}  // namespace tidepool::engine
