#pragma once

namespace tidepool::minigames::sun_bed_sorting {

// What the input container can pick up with a press, carry with a drag and let go with a release.
class IInteractable {
public:
    virtual ~IInteractable() = default;
    virtual void OnPointerDown() = 0;
    virtual void OnPointerUp() = 0;
    virtual void OnDrag() = 0;
    // Whether a press may pick it up now.
    virtual bool AllowInteract() const = 0;
};

}  // namespace tidepool::minigames::sun_bed_sorting
