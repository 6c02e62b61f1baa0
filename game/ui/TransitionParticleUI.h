#pragma once

#include "game/core/TweenWrapper.h"
#include "game/ui/BaseUI.h"
#include "game/ui/UITypes.h"

namespace tidepool::ui {

// A particle burst over the screen that closes itself once its last particle can have died. The
// self-close timer runs on unscaled time, so a transition finishes while the game is paused.
class TransitionParticleUI : public TypedUI<TransitionParticleTypes> {
public:
    TransitionParticleTypes TransitionType() const { return ElementType(); }
    // Seconds from the start of the burst until its last particle is gone.
    virtual float MaxParticleLifeTime() const = 0;

protected:
    explicit TransitionParticleUI(TransitionParticleTypes type) : TypedUI(type) {}

    void OnBeforeOpen(const std::any& parameters) override;
    void OnAfterOpen(const std::any& parameters) override;
    void OnBeforeClose() override {}
    void OnAfterClose() override {}

private:
    core::TweenWrapper _tweenWrapper;
};

}  // namespace tidepool::ui
