#include "game/core/TweenWrapper.h"

namespace tidepool::core {

TweenWrapper::TweenWrapper(engine::TweenHandle tween, engine::GameObject& gameObject)
    : _descr(std::move(tween)), _gameObject(gameObject) {}

void TweenWrapper::Cancel(bool callOnComplete) {
    // The handle does nothing once its tween is gone, so a finished tween needs no special case.
    _descr.Cancel(callOnComplete);
    _descr = {};
}

void TweenWrapper::Pause() {
    _descr.Pause();
}

void TweenWrapper::Resume() {
    _descr.Resume();
}

void TweenWrapper::SetTimer(float time) {
    if (!_descr.IsActive()) return;
    const float oldTime = _descr.Time();
    const float passed = oldTime > 0.f ? _descr.Passed() / oldTime * time : 0.f;
    // Duration first: the passed time is clamped to the duration it is set against.
    _descr.SetTime(time);
    _descr.SetPassed(passed);
}

}  // namespace tidepool::core
