#pragma once

#include <optional>
#include <vector>

#include "game/minigames/crossy_sharks/CrossySharkConstants.h"

namespace tidepool::bots {

// Foresees the sharks of a Crossy Sharks layout and finds when the resting swimmer should take its steps to
// reach the dock untouched. Time is counted in frames from the one in which the bot decides: a tap asked for
// now reaches the game in the next frame, the step starts moving one frame later and lasts 15 frames, and
// the swimmer can take the next step two frames after arriving, 17 frames after the tap. Physics sees every
// frame's positions, so the swimmer is safe in a frame when no shark overlaps it, with a margin for the
// physics step's lag and the colliders' rounding.
class CrossySharksPlanner {
    using Rules = minigames::crossy_sharks::CrossySharkConstants;

public:
    struct Shark {
        float x = 0;
        float laneZ = 0;
        float speed = 1.5f;  // along x, world units a second
        bool goingLeft = true;
        bool paused = false;  // biting: stays put for a while before patrolling on
    };
    struct Situation {
        float swimmerX = 0;
        float swimmerZ = 0;
        float finishZ = 0;
        std::vector<Shark> sharks;
    };
    struct Settings {
        float frameSeconds = 1.f / 60.f;
        int horizonFrames = 900;
        float stepLength = Rules::kStepLength;
        int stepFrames = static_cast<int>(Rules::kStepDuration * 60.f + 0.5f);
        // The swimmer and a shark touch when closer than this along x and along z (hit boxes plus a margin).
        float reachX = 1.2f;
        float reachZ = 0.45f;
        float laneLeftEnd = Rules::kLaneLeftEnd;
        float laneRightEnd = Rules::kLaneRightEnd;
        float pausedSeconds = 0.5f;
    };

    CrossySharksPlanner() : CrossySharksPlanner(Settings()) {}
    explicit CrossySharksPlanner(Settings settings) : _settings(settings) {}

    // In how many frames to tap so that, as far as the horizon shows, every later step can be taken safely
    // to the dock; none when no such plan exists.
    std::optional<int> FramesUntilTap(const Situation& situation);
    // The same for a later rest on the way the last plan foresaw, this many frames after it was made,
    // without planning again; none when that plan has no safe road from there (plan afresh then).
    std::optional<int> FramesUntilTapFromPlan(float swimmerZ, int framesSincePlan) const;
    // Without a plan: tap now if the step is safe and the next spot stays safe for a while, or if staying is
    // about to be fatal and the step is not.
    bool ShouldTapWithoutPlan(const Situation& situation);

    // Where a shark is after this many seconds of patrol: to the end it faces, then end to end.
    float SharkX(const Shark& shark, float seconds) const;
    const Settings& GetSettings() const { return _settings; }

private:
    void Prepare(const Situation& situation);
    bool RestSafe(int row, int frame) const {
        return _restSafe[static_cast<size_t>(row)][static_cast<size_t>(frame)] != 0;
    }
    bool StepSafe(int row, int tapFrame) const {
        return _stepSafe[static_cast<size_t>(row)][static_cast<size_t>(tapFrame)] != 0;
    }
    float RowZ(int row) const { return _startZ + static_cast<float>(row) * _settings.stepLength; }
    int TapToRestFrames() const { return _settings.stepFrames + 2; }
    bool Good(int row, int frame) const {
        return _good[static_cast<size_t>(row)][static_cast<size_t>(frame)] != 0;
    }
    std::optional<int> NextTap(int row, int frame) const;

    Settings _settings;
    float _startZ = 0;
    float _swimmerX = 0;
    int _rows = 0;  // the steps to the dock
    std::vector<float> _laneZ;
    std::vector<std::vector<float>> _sharkX;   // per shark, per frame
    std::vector<std::vector<char>> _restSafe;  // per row, per frame
    std::vector<std::vector<char>> _stepSafe;  // per row, per frame of the tap
    std::vector<std::vector<char>> _good;      // per row, per frame: resting here then, the dock is reachable
};

}  // namespace tidepool::bots
