#include "engine/core/FrameTime.h"

#include <algorithm>

namespace tidepool::engine {

void FrameTime::BeginFrame(double realDelta, double realNow) {
    ++_frameCount;
    _realtime = realNow;
    // A long stall (a breakpoint, the app in the background) must not become one giant step.
    _unscaledDeltaTime = std::clamp(realDelta, 0.0, kMaximumDeltaTime);
    _unscaledTime += _unscaledDeltaTime;
    _deltaTime = _unscaledDeltaTime * _timeScale;
    _time += _deltaTime;
}

bool FrameTime::NextFixedStep() {
    // Fixed steps catch up with game time; the small tolerance keeps float noise from dropping a step.
    const double step = _fixedDeltaTime;
    if (_timeScale <= 0.0 || _fixedTime + step > _time + 1e-9) {
        _inFixedStep = false;
        return false;
    }
    _fixedTime += step;
    ++_fixedStepCount;
    _inFixedStep = true;
    return true;
}

}  // namespace tidepool::engine
