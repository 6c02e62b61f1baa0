#pragma once

#include <coroutine>
#include <functional>
#include <memory>
#include <utility>

#include "engine/core/Object.h"

namespace tidepool::engine {

class Behaviour;
class Routine;

class RoutineScheduler;

namespace routine_detail {

enum class WaitKind { None, Frames, Seconds, RealSeconds, FixedStep, EndOfFrame, Until, While, Child };

// One started routine: the chain of nested routine frames shares it.
struct RoutineState {
    RoutineScheduler* scheduler = nullptr;
    std::shared_ptr<void> keepAlive;            // released after the frames (declared first, freed last)
    std::coroutine_handle<> top;                // owned: destroyed with the state
    std::coroutine_handle<> leaf;               // the innermost frame, the one to resume
    std::shared_ptr<const LifeToken> ownerToken;  // the behaviour that runs it
    const Behaviour* owner = nullptr;
    unsigned ownerEpoch = 0;
    WaitKind wait = WaitKind::None;
    long armedFrame = 0;       // frame (or fixed step, for FixedStep) in which the wait began
    long resumeFrame = 0;
    double resumeAt = 0;
    std::function<bool()> predicate;
    bool running = false;
    bool stopped = false;
    bool done = false;

    ~RoutineState();
};

}  // namespace routine_detail

// The return type of a routine: a C++ coroutine that awaits NextFrame, Frames, Seconds, RealSeconds,
// FixedStep, EndOfFrame, Until, While or another Routine. It does nothing until started on a behaviour (or
// awaited by a running routine).
class [[nodiscard]] Routine {
public:
    struct promise_type {
        routine_detail::RoutineState* state = nullptr;
        std::coroutine_handle<> parent;

        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        struct FinalAwaiter {
            bool await_ready() noexcept { return false; }
            std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> h) noexcept;
            void await_resume() noexcept {}
        };
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
    };

    Routine() = default;
    Routine(Routine&& other) noexcept : _handle(std::exchange(other._handle, nullptr)) {}
    Routine& operator=(Routine&& other) noexcept {
        if (this != &other) {
            if (_handle) _handle.destroy();
            _handle = std::exchange(other._handle, nullptr);
        }
        return *this;
    }
    ~Routine() {
        if (_handle) _handle.destroy();
    }

    bool Valid() const { return static_cast<bool>(_handle); }

    // Awaiting a routine runs it at once, nested in the awaiting one, and resumes the awaiting one when it ends.
    bool await_ready() const noexcept { return !_handle || _handle.done(); }
    std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> awaiting) noexcept;
    void await_resume() const noexcept {}

private:
    friend class RoutineScheduler;
    explicit Routine(std::coroutine_handle<promise_type> h) : _handle(h) {}
    std::coroutine_handle<promise_type> Release() { return std::exchange(_handle, nullptr); }

    std::coroutine_handle<promise_type> _handle;
};

// A handle to a started routine; empty once it has ended or been stopped.
class RoutineHandle {
public:
    RoutineHandle() = default;
    explicit RoutineHandle(std::weak_ptr<routine_detail::RoutineState> state) : _state(std::move(state)) {}

    bool IsRunning() const;
    void Stop();
    explicit operator bool() const { return IsRunning(); }

private:
    std::weak_ptr<routine_detail::RoutineState> _state;
};

namespace routine_detail {
// Shared shape of the engine's awaitables: record what to wait for on the routine's state.
template <class Derived>
struct WaitAwaiter {
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<Routine::promise_type> h) const noexcept {
        RoutineState& state = *h.promise().state;
        state.leaf = h;
        static_cast<const Derived*>(this)->Arm(state);
    }
    void await_resume() const noexcept {}
};
}  // namespace routine_detail

// Waits n frames; the routine continues after the n-th following Update.
struct Frames : routine_detail::WaitAwaiter<Frames> {
    explicit Frames(long n) : count(n) {}
    bool await_ready() const noexcept { return count <= 0; }
    void Arm(routine_detail::RoutineState& s) const;
    long count;
};
struct NextFrame : Frames {
    NextFrame() : Frames(1) {}
};
// Game time: stops while the time scale is 0.
struct Seconds : routine_detail::WaitAwaiter<Seconds> {
    explicit Seconds(double s) : seconds(s) {}
    void Arm(routine_detail::RoutineState& s) const;
    double seconds;
};
// Real time: goes on whatever the time scale.
struct RealSeconds : routine_detail::WaitAwaiter<RealSeconds> {
    explicit RealSeconds(double s) : seconds(s) {}
    void Arm(routine_detail::RoutineState& s) const;
    double seconds;
};
// Continues right after the next physics step.
struct FixedStep : routine_detail::WaitAwaiter<FixedStep> {
    void Arm(routine_detail::RoutineState& s) const;
};
// Continues at the very end of the current frame, after drawing.
struct EndOfFrame : routine_detail::WaitAwaiter<EndOfFrame> {
    void Arm(routine_detail::RoutineState& s) const;
};
// Tested once a frame, from the next frame on: continues when the predicate is true.
// Build a predicate that captures strings or other owning values by copy before the co_await expression,
// not inside it: GCC 12 destroys such temporaries twice.
struct Until : routine_detail::WaitAwaiter<Until> {
    explicit Until(std::function<bool()> p) : predicate(std::move(p)) {}
    void Arm(routine_detail::RoutineState& s) const;
    std::function<bool()> predicate;
};
// Tested once a frame, from the next frame on: continues when the predicate is false.
struct While : routine_detail::WaitAwaiter<While> {
    explicit While(std::function<bool()> p) : predicate(std::move(p)) {}
    void Arm(routine_detail::RoutineState& s) const;
    std::function<bool()> predicate;
};

}  // namespace tidepool::engine
