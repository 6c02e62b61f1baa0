/*
 * Each opening starts a timer of MaxParticleLifeTime seconds that closes the element; the previous
 * timer is cancelled first, so one left from an earlier burst cannot cut this one short.
 */
#include "game/ui/TransitionParticleUI.h"

#include "engine/core/World.h"
#include "engine/tween/TweenSystem.h"

namespace tidepool::ui {

void TransitionParticleUI::OnBeforeOpen(const std::any&) {
    _tweenWrapper.Cancel();
}

void TransitionParticleUI::OnAfterOpen(const std::any&) {
    engine::TweenHandle timer = world().System<engine::TweenSystem>().DelayedCall(
        gameObject(), MaxParticleLifeTime(), [this] { Close(); });
    timer.SetIgnoreTimeScale(true);
    _tweenWrapper = core::TweenWrapper::GetWrapped(timer, gameObject());
}

}  // namespace tidepool::ui
