/*
 * Implements the coroutine side of routines: nesting, ending, and recording what a suspended
 * routine waits for. A chain of nested routines shares one RoutineState, whose leaf is the frame
 * to resume next. The Arm methods only write the wait into that state; the scheduler later tests
 * it and resumes the leaf.
 */
#include "engine/core/Routine.h"

#include <exception>
#include <string>

#include "engine/core/RoutineScheduler.h"
#include "engine/log/Log.h"

namespace tidepool::engine {

namespace routine_detail {
RoutineState::~RoutineState() {
    // Only the outermost frame is destroyed here. A nested frame belongs to the Routine object its
    // parent awaits, so it goes when the parent's frame is unwound.
    if (top) top.destroy();
}
}  // namespace routine_detail

std::coroutine_handle<> Routine::promise_type::FinalAwaiter::await_suspend(
    std::coroutine_handle<promise_type> h) noexcept {
    promise_type& promise = h.promise();
    routine_detail::RoutineState* state = promise.state;
    // A finished child hands control straight to its parent. If the chain was stopped meanwhile,
    // control returns to whoever resumed it and the parent never continues.
    if (promise.parent && !state->stopped) {
        state->leaf = promise.parent;
        return promise.parent;
    }
    if (!promise.parent) state->done = true;
    return std::noop_coroutine();
}

void Routine::promise_type::unhandled_exception() {
    std::string what = "unknown exception";
    try {
        throw;
    } catch (const std::exception& e) {
        what = e.what();
    } catch (...) {
    }
    Log::Exception("Routine stopped by an exception: " + what);
    // Marking the shared state as stopped ends the whole chain: the final awaiter then doesn't
    // resume the parent, so an exception in a child is not passed up to it.
    if (state) state->stopped = true;
}

std::coroutine_handle<> Routine::await_suspend(std::coroutine_handle<promise_type> awaiting) noexcept {
    promise_type& child = _handle.promise();
    child.state = awaiting.promise().state;
    child.parent = awaiting;
    child.state->leaf = _handle;
    return _handle;
}

bool RoutineHandle::IsRunning() const {
    auto state = _state.lock();
    return state && !state->done && !state->stopped;
}

void RoutineHandle::Stop() {
    // This only sets a flag, so a routine may stop itself while running; the scheduler destroys
    // the frames later.
    if (auto state = _state.lock()) state->stopped = true;
    _state.reset();
}

void Frames::Arm(routine_detail::RoutineState& s) const {
    s.wait = routine_detail::WaitKind::Frames;
    s.armedFrame = s.scheduler->Time().FrameCount();
    // NextFrame armed in frame 10 resumes in frame 11.
    s.resumeFrame = s.armedFrame + count;
}

void Seconds::Arm(routine_detail::RoutineState& s) const {
    s.wait = routine_detail::WaitKind::Seconds;
    s.armedFrame = s.scheduler->Time().FrameCount();
    s.resumeAt = s.scheduler->Time().TimeExact() + seconds;
}

void RealSeconds::Arm(routine_detail::RoutineState& s) const {
    s.wait = routine_detail::WaitKind::RealSeconds;
    s.armedFrame = s.scheduler->Time().FrameCount();
    s.resumeAt = s.scheduler->Time().RealtimeExact() + seconds;
}

void FixedStep::Arm(routine_detail::RoutineState& s) const {
    s.wait = routine_detail::WaitKind::FixedStep;
    // Here armedFrame holds a count of physics steps, not frames, so it may only be compared with
    // FixedStepCount.
    s.armedFrame = s.scheduler->Time().FixedStepCount();
}

void EndOfFrame::Arm(routine_detail::RoutineState& s) const { s.wait = routine_detail::WaitKind::EndOfFrame; }

void Until::Arm(routine_detail::RoutineState& s) const {
    s.wait = routine_detail::WaitKind::Until;
    s.armedFrame = s.scheduler->Time().FrameCount();
    s.predicate = predicate;
}

void While::Arm(routine_detail::RoutineState& s) const {
    s.wait = routine_detail::WaitKind::While;
    s.armedFrame = s.scheduler->Time().FrameCount();
    s.predicate = predicate;
}

}  // namespace tidepool::engine
