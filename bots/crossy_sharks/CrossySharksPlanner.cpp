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

    // Whether resting on a row is safe in each frame, and whether a step from it taken at a frame is: the
    // search below asks these many times, so they are worked out once per plan, looking only at the sharks
    // whose lane is within reach of each spot.
    const size_t rows = static_cast<size_t>(std::max(_rows, 1));
    _restSafe.assign(rows, std::vector<char>(static_cast<size_t>(frames), 1));
    _stepSafe.assign(rows, std::vector<char>(static_cast<size_t>(frames), 1));
    const int toRest = TapToRestFrames();
    std::vector<size_t> near;
    auto markUnsafe = [&](float z, int offset, std::vector<char>& safe) {
        near.clear();
        for (size_t s = 0; s < _laneZ.size(); ++s)
            if (std::abs(z - _laneZ[s]) < _settings.reachZ) near.push_back(s);
        if (near.empty()) return;
        for (int w = 0; w + offset < frames; ++w) {
            for (size_t s : near)
                if (std::abs(_swimmerX - _sharkX[s][static_cast<size_t>(w + offset)]) < _settings.reachX) {
                    safe[static_cast<size_t>(w)] = 0;
                    break;
                }
        }
    };
    for (int row = 0; row < _rows; ++row) {
        markUnsafe(RowZ(row), 0, _restSafe[static_cast<size_t>(row)]);
        // A step tapped at w has the swimmer j frames into it at frame w + j.
        std::vector<char>& step = _stepSafe[static_cast<size_t>(row)];
        for (int j = 1; j <= toRest; ++j) {
            const float progress =
                std::clamp(static_cast<float>(j - 2) / static_cast<float>(_settings.stepFrames), 0.f, 1.f);
            markUnsafe(RowZ(row) + progress * _settings.stepLength, j, step);
        }
        for (int w = std::max(0, frames - toRest); w < frames; ++w) step[static_cast<size_t>(w)] = 0;
    }
}

std::optional<int> CrossySharksPlanner::FramesUntilTap(const Situation& situation) {
    Prepare(situation);
    if (_rows == 0) return 0;  // already one step from the dock: the tap climbs onto it
    const int horizon = _settings.horizonFrames;
    const int toRest = TapToRestFrames();
    _good.assign(static_cast<size_t>(_rows), std::vector<char>(static_cast<size_t>(horizon + 1), 0));
    for (int row = _rows - 1; row >= 0; --row) {
        for (int w = horizon; w >= 0; --w) {
            const bool wait = w + 1 <= horizon && RestSafe(row, w + 1) && Good(row, w + 1);
            const bool step =
                w + toRest <= horizon && StepSafe(row, w) && (row + 1 == _rows || Good(row + 1, w + toRest));
            _good[static_cast<size_t>(row)][static_cast<size_t>(w)] = wait || step;
        }
    }
    return NextTap(0, 0);
}

std::optional<int> CrossySharksPlanner::NextTap(int row, int frame) const {
    if (row < 0 || row >= _rows || frame < 0 || frame > _settings.horizonFrames || !Good(row, frame))
        return std::nullopt;
    // The earliest tap along a safe wait.
    const int toRest = TapToRestFrames();
    for (int w = frame; w <= _settings.horizonFrames - toRest; ++w) {
        if (StepSafe(row, w) && (row + 1 == _rows || Good(row + 1, w + toRest))) return w;
        if (!RestSafe(row, w + 1)) break;
    }
    return std::nullopt;
}

std::optional<int> CrossySharksPlanner::FramesUntilTapFromPlan(float swimmerZ, int framesSincePlan) const {
    if (_good.empty()) return std::nullopt;
    const float rows = (swimmerZ - _startZ) / _settings.stepLength;
    const int row = static_cast<int>(std::lround(rows));
    // Only a rest on one of the plan's rows; anything else is a situation the plan did not foresee.
    if (std::abs(rows - static_cast<float>(row)) > 0.05f) return std::nullopt;
    const std::optional<int> tap = NextTap(row, framesSincePlan);
    if (!tap) return std::nullopt;
    return *tap - framesSincePlan;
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
