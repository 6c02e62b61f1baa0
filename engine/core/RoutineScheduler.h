#pragma once

#include <memory>
#include <vector>

#include "engine/core/FrameTime.h"
#include "engine/core/Routine.h"

namespace tidepool::engine {

// Runs every started routine of a world at its frame-loop points.
class RoutineScheduler {
public:
    explicit RoutineScheduler(const FrameTime& time) : _time(time) {}
    ~RoutineScheduler();
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;

    // keepAlive is held until the routine's frames are gone (the lambda a routine was made from).
    RoutineHandle Start(Behaviour& owner, Routine routine, std::shared_ptr<void> keepAlive = nullptr);
    void StopAllOwnedBy(const Behaviour& owner);
    // Ends routines whose owner is being destroyed or was deactivated since they started.
    void StopOrphans();

    void RunAfterFixedStep();
    void RunAfterUpdate();
    void RunEndOfFrame();

    size_t RunningCount() const;
    const FrameTime& Time() const { return _time; }

private:
    enum class Phase { FixedStep, Update, EndOfFrame };
    void Run(Phase phase);
    bool IsDue(const routine_detail::RoutineState& state, Phase phase) const;
    static bool OwnerGone(const routine_detail::RoutineState& state);
    void Resume(routine_detail::RoutineState& state);
    void Compact();

    const FrameTime& _time;
    std::vector<std::shared_ptr<routine_detail::RoutineState>> _routines;
    int _depth = 0;
};

}  // namespace tidepool::engine
