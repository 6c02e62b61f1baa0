/*
 * Owns the states of started routines and resumes those whose wait is over, at three points of the
 * frame. Start runs a routine at once up to its first wait; after that Run picks it up by phase.
 * Stopping merely sets a flag, and Compact later drops ended states and so destroys their frames.
 * _depth counts the passes and resumes in progress, so that Start and the stop methods leave the
 * list's entries in place while one is under way.
 */
#include "engine/core/RoutineScheduler.h"

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/log/Log.h"

namespace tidepool::engine {

using routine_detail::RoutineState;
using routine_detail::WaitKind;

namespace {
// In seconds: a wait due at 7.0 already ends at 6.9999995, so rounding in the summed time can't
// cost an extra frame.
constexpr double kTimeTolerance = 1e-6;
}

RoutineScheduler::~RoutineScheduler() {
    // Frames may start or stop routines while they unwind; take them out of the list first.
    auto routines = std::move(_routines);
    _routines.clear();
    for (auto& state : routines) state->stopped = true;
    routines.clear();
}

RoutineHandle RoutineScheduler::Start(Behaviour& owner, Routine routine, std::shared_ptr<void> keepAlive) {
    if (!routine.Valid()) return {};
    if (!owner.gameObject().ActiveInHierarchy()) {
        Log::Error("Routine couldn't be started because the game object '" + owner.gameObject().Name() +
                   "' is inactive");
        return {};
    }
    auto state = std::make_shared<RoutineState>();
    auto handle = routine.Release();
    handle.promise().state = state.get();
    state->scheduler = this;
    state->top = handle;
    state->keepAlive = std::move(keepAlive);
    state->leaf = handle;
    state->ownerToken = owner.Token();
    state->owner = &owner;
    state->ownerEpoch = owner.gameObject().ActivationEpoch();
    // The state must be complete and listed before the first resume, since the routine's body may
    // start or stop routines itself.
    _routines.push_back(state);
    Resume(*state);
    if (_depth == 0) Compact();
    return RoutineHandle(state);
}

void RoutineScheduler::StopAllOwnedBy(const Behaviour& owner) {
    // The token check matters because a new behaviour can be allocated at the address of a dead
    // one.
    for (auto& state : _routines)
        if (state->owner == &owner && state->ownerToken->alive) state->stopped = true;
    if (_depth == 0) Compact();
}

bool RoutineScheduler::OwnerGone(const RoutineState& state) {
    // The token comes first: once it is dead, the owner pointer dangles and must not be followed.
    if (!state.ownerToken->alive) return true;
    const Behaviour& owner = *state.owner;
    // A changed epoch means the object's activation has changed since the start, so the routine
    // ends even if the object is active again.
    return owner.IsBeingDestroyed() || owner.gameObject().ActivationEpoch() != state.ownerEpoch;
}

void RoutineScheduler::StopOrphans() {
    for (auto& state : _routines)
        if (OwnerGone(*state)) state->stopped = true;
    if (_depth == 0) Compact();
}

void RoutineScheduler::RunAfterFixedStep() { Run(Phase::FixedStep); }
void RoutineScheduler::RunAfterUpdate() { Run(Phase::Update); }
void RoutineScheduler::RunEndOfFrame() { Run(Phase::EndOfFrame); }

bool RoutineScheduler::IsDue(const RoutineState& s, Phase phase) const {
    switch (phase) {
        case Phase::FixedStep: return s.wait == WaitKind::FixedStep && _time.FixedStepCount() > s.armedFrame;
        // No frame check is needed: a pass visits each routine once, so one that waits for
        // EndOfFrame again during this pass resumes in the next.
        case Phase::EndOfFrame: return s.wait == WaitKind::EndOfFrame;
        case Phase::Update: break;
    }
    // Even Seconds(0) waits for a later frame, and predicates are not called in the frame that
    // armed them.
    const bool laterFrame = _time.FrameCount() > s.armedFrame;
    switch (s.wait) {
        case WaitKind::Frames: return _time.FrameCount() >= s.resumeFrame;
        case WaitKind::Seconds: return laterFrame && _time.TimeExact() + kTimeTolerance >= s.resumeAt;
        case WaitKind::RealSeconds: return laterFrame && _time.RealtimeExact() + kTimeTolerance >= s.resumeAt;
        case WaitKind::Until: return laterFrame && s.predicate();
        case WaitKind::While: return laterFrame && !s.predicate();
        default: return false;
    }
}

void RoutineScheduler::Run(Phase phase) {
    ++_depth;
    // The count is fixed up front, so routines started during the pass are not visited in it.
    // Indexing stays valid when such a start makes the vector reallocate.
    const size_t count = _routines.size();
    for (size_t i = 0; i < count; ++i) {
        // This copy keeps the state alive while its routine runs.
        std::shared_ptr<RoutineState> state = _routines[i];
        if (state->stopped || state->done) continue;
        if (OwnerGone(*state)) {
            state->stopped = true;
            continue;
        }
        if (IsDue(*state, phase)) Resume(*state);
    }
    --_depth;
    Compact();
}

void RoutineScheduler::Resume(RoutineState& state) {
    // The old wait is cleared before resuming, because the routine may arm a new one before resume
    // returns.
    state.wait = WaitKind::None;
    state.predicate = nullptr;
    state.running = true;
    ++_depth;
    state.leaf.resume();
    --_depth;
    state.running = false;
}

void RoutineScheduler::Compact() {
    std::vector<std::shared_ptr<RoutineState>> ended;
    std::erase_if(_routines, [&](const std::shared_ptr<RoutineState>& s) {
        // A stopped routine that is still executing stays listed, as its frame can't be destroyed
        // under it.
        if (!(s->done || s->stopped) || s->running) return false;
        // Holding the states here puts off the frames' destruction until erase_if has finished
        // moving elements.
        ended.push_back(s);
        return true;
    });
    // Destroying the frames runs their locals' destructors, which may touch this scheduler again.
    ended.clear();
}

size_t RoutineScheduler::RunningCount() const {
    size_t n = 0;
    for (const auto& s : _routines) n += (s->done || s->stopped) ? 0 : 1;
    return n;
}

}  // namespace tidepool::engine
