#include "bots/crossy_sharks/CrossySharksPlanner.h"

#include <algorithm>
#include <cmath>

namespace tidepool::bots {

float CrossySharksPlanner::SharkX(const Shark& shark, float seconds) const {
    const float moving = shark.paused ? std::max(0.f, seconds - _settings.pausedSeconds) : seconds;
    const float dir = shark.goingLeft ? -1.f : 1.f;
    const float end = shark.goingLeft ? _settings.laneLeftEnd : _settings.laneRightEnd;
    const float otherEnd = shark.goingLeft ? _settings.laneRightEnd : _settings.laneLeftEnd;
    const float distance = shark.speed * moving;
    const float toEnd = std::abs(end - shark.x);
    if (distance <= toEnd) return shark.x + dir * distance;
    // Then end to end: the first full leg heads back.
    const float lane = _settings.laneRightEnd - _settings.laneLeftEnd;
    const float beyond = distance - toEnd;
    const float legs = std::floor(beyond / lane);
    const float along = beyond - legs * lane;
    return static_cast<long>(legs) % 2 == 0 ? end - dir * along : otherEnd + dir * along;
}

void CrossySharksPlanner::Prepare(const Situation& situation) {
    _startZ = situation.swimmerZ;
    _swimmerX = situation.swimmerX;
    _rows = 0;
    while (RowZ(_rows) + _settings.stepLength < situation.finishZ) ++_rows;

    const int frames = _settings.horizonFrames + TapToRestFrames() + 1;
    _laneZ.clear();
    _sharkX.assign(situation.sharks.size(), std::vector<float>(static_cast<size_t>(frames)));
    for (size_t s = 0; s < situation.sharks.size(); ++s) {
        _laneZ.push_back(situation.sharks[s].laneZ);
        for (int f = 0; f < frames; ++f)
            _sharkX[s][static_cast<size_t>(f)] =
                SharkX(situation.sharks[s], static_cast<float>(f) * _settings.frameSeconds);
    }
}

bool CrossySharksPlanner::Safe(float z, int frame) const {
    for (size_t s = 0; s < _laneZ.size(); ++s)
        if (std::abs(z - _laneZ[s]) < _settings.reachZ &&
            std::abs(_swimmerX - _sharkX[s][static_cast<size_t>(frame)]) < _settings.reachX)
            return false;
    return true;
}

bool CrossySharksPlanner::StepSafe(int row, int tapFrame) const {
    const float from = RowZ(row);
    for (int j = 1; j <= TapToRestFrames(); ++j) {
        const float progress =
            std::clamp(static_cast<float>(j - 2) / static_cast<float>(_settings.stepFrames), 0.f, 1.f);
        if (!Safe(from + progress * _settings.stepLength, tapFrame + j)) return false;
    }
    return true;
}

std::optional<int> CrossySharksPlanner::FramesUntilTap(const Situation& situation) {
    Prepare(situation);
    if (_rows == 0) return 0;  // already one step from the dock: the tap climbs onto it
    const int horizon = _settings.horizonFrames;
    const int toRest = TapToRestFrames();
    _good.assign(static_cast<size_t>(_rows), std::vector<char>(static_cast<size_t>(horizon + 1), 0));
    auto good = [this](int row, int frame) {
        return _good[static_cast<size_t>(row)][static_cast<size_t>(frame)] != 0;
    };
    for (int row = _rows - 1; row >= 0; --row) {
        for (int w = horizon; w >= 0; --w) {
            const bool wait = w + 1 <= horizon && RestSafe(row, w + 1) && good(row, w + 1);
            const bool step =
                w + toRest <= horizon && StepSafe(row, w) && (row + 1 == _rows || good(row + 1, w + toRest));
            _good[static_cast<size_t>(row)][static_cast<size_t>(w)] = wait || step;
        }
    }
    if (!good(0, 0)) return std::nullopt;
    // The earliest tap along a safe wait.
    for (int w = 0; w <= horizon - toRest; ++w) {
        if (StepSafe(0, w) && (_rows == 1 || good(1, w + toRest))) return w;
        if (!RestSafe(0, w + 1)) break;
    }
    return std::nullopt;
}

bool CrossySharksPlanner::ShouldTapWithoutPlan(const Situation& situation) {
    Prepare(situation);
    if (_rows == 0) return true;
    if (!StepSafe(0, 0)) return false;
    const int toRest = TapToRestFrames();
    constexpr int kRestWanted = 30;
    constexpr int kDangerSoon = 10;
    bool nextStaysSafe = true;
    for (int f = toRest; f <= toRest + kRestWanted && _rows > 1; ++f)
        nextStaysSafe = nextStaysSafe && RestSafe(1, f);
    bool hereStaysSafe = true;
    for (int f = 1; f <= kDangerSoon; ++f) hereStaysSafe = hereStaysSafe && RestSafe(0, f);
    return nextStaysSafe || !hereStaysSafe;
}

}  // namespace tidepool::bots
