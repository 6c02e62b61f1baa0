/*
 * Runs the state machine of one animator: per layer it applies a pending Play, takes transitions,
 * moves the normalised time and queues the events passed, then writes the sampled tracks to the
 * transforms. Advance is the entry point for a frame; the public calls only change parameter
 * values or record a request, which the next Advance reads. Parameter values are shared by the
 * layers, while state and time are kept per layer. Controller data is read by index, so the
 * runtime vectors must match the controller's parameters, layers and binding paths; Reset and
 * ResolveBindings keep them so.
 */
#include "engine/animation/Animator.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "engine/animation/AnimationSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "engine/math/Mathf.h"

namespace tidepool::engine {

namespace {

// In normalised time. Frame deltas are floats: 60 frames of 1/60 s may sum to a hair under one second, and an
// event authored at the end must still fire on the frame that reaches it.
constexpr double kEpsilon = 1e-6;
// A chain of instant transitions (or two states whose transitions feed each other) stops here each frame.
constexpr int kMaxTransitionsPerUpdate = 8;
// A runaway speed parameter must not turn one frame into millions of event calls.
constexpr long kMaxEventLoopsPerUpdate = 100;

// Calls emit for every event of the state met by moving from one normalised time to another, in the order
// the playhead meets them. The start point counts only when includeFrom (the state was just entered there);
// otherwise it was met by the previous move. Looping states repeat their events every loop.
template <class F>
void ForEachCrossedEvent(const AnimatorState& state, double from, double to, bool includeFrom, F&& emit) {
    if (state.events.empty()) return;
    const bool forward = to >= from;
    // Widening the range on both ends catches an event that rounding leaves just short of the end
    // point, such as one at 1.0 when the move stops at 0.9999999.
    const double low = std::min(from, to) - kEpsilon;
    const double high = std::max(from, to) + kEpsilon;
    // A non-looping state's events all lie in 0..1; one that has run past its end has nothing left to cross.
    if (!state.loop && (low > 1.0 || high < 0.0)) return;
    // The start is open and the end closed, so consecutive moves share no event: going 0.2 to 0.5
    // and then 0.5 to 0.8 emits an event at 0.5 in the first move only. Backwards the comparisons
    // are mirrored.
    const auto inside = [&](double x) {
        if (forward) return (includeFrom ? x >= low : x > from + kEpsilon) && x <= high;
        return (includeFrom ? x <= high : x < from - kEpsilon) && x >= low;
    };
    // Event positions k + e with e in 0..1: the loops k that can reach into [low, high].
    long first = 0;
    // A non-looping state keeps first and last at 0, so it visits its events once at their own
    // positions.
    long last = 0;
    if (state.loop) {
        // Moving from 0.9 to 2.1 gives loops 0 to 2. An event at 0.5 is then tried at 0.5, 1.5 and
        // 2.5, and only 1.5 lies inside.
        first = static_cast<long>(std::ceil(low - 1.0));
        last = static_cast<long>(std::floor(high));
        // Past the cap the loops nearest the end of the move are kept, in either direction, and
        // those next to the start are dropped.
        if (last - first > kMaxEventLoopsPerUpdate) {
            if (forward)
                first = last - kMaxEventLoopsPerUpdate;
            else
                last = first + kMaxEventLoopsPerUpdate;
        }
    }
    const auto visit = [&](long loop, const AnimationEvent& e) {
        if (inside(static_cast<double>(loop) + e.position)) emit(e);
    };
    // Playhead order relies on the events being stored by ascending position: forwards they are
    // walked as stored, backwards both the loops and the events are reversed.
    if (forward) {
        for (long loop = first; loop <= last; ++loop)
            for (const AnimationEvent& e : state.events) visit(loop, e);
    } else {
        for (long loop = last; loop >= first; --loop)
            for (auto e = state.events.rbegin(); e != state.events.rend(); ++e) visit(loop, *e);
    }
}

// The any-state transitions first, then the current state's own, each in authored order.
template <class F>
const AnimatorTransition* FirstTransition(const AnimatorLayer& layer, int state, F&& accept) {
    // The flag given to accept tells whether the transition comes from the any-state list. An
    // accept that returns false throughout sees every candidate, which AdvanceLayer uses to search
    // for the nearest exit time.
    for (const AnimatorTransition& t : layer.anyStateTransitions)
        if (accept(t, true)) return &t;
    for (const AnimatorTransition& t : layer.states[static_cast<size_t>(state)].transitions)
        if (accept(t, false)) return &t;
    return nullptr;
}

// How far the state has played in its current direction, for exit times.
double Progress(double time, double rate) {
    // Played backwards, a state at time 0.3 has covered 0.7 of its way, so an exit time of 0.7 is
    // reached there.
    return rate >= 0 ? time : 1.0 - time;
}

// The transform normalises what it is given, so an exact compare would see a change on every frame.
bool NearlySameRotation(Quaternion a, Quaternion b) {
    // Opposite-signed quaternions describe the same rotation but count as different here; that
    // costs only one extra write.
    constexpr float kTolerance = 1e-6f;
    return std::abs(a.x - b.x) < kTolerance && std::abs(a.y - b.y) < kTolerance &&
           std::abs(a.z - b.z) < kTolerance && std::abs(a.w - b.w) < kTolerance;
}

// An id may carry only a hash, so the log falls back to the number.
std::string Describe(AnimatorId id) {
    return id.name.empty() ? "#" + std::to_string(id.hash) : "'" + std::string(id.name) + "'";
}

}  // namespace

// --- set-up ------------------------------------------------------------------------------------------------

void Animator::SetController(std::shared_ptr<const AnimatorController> controller) {
    // Events already queued hold their own pointer to the old controller, so replacing it here
    // leaves them valid.
    _controller = std::move(controller);
    Reset();
}

void Animator::LoadController(std::string_view name) {
    SetController(world().System<AnimationSystem>().Controllers().Get(name));
}

void Animator::OnEnable() {
    world().System<AnimationSystem>().Register(*this);
}

void Animator::OnDisable() {
    // Unlike OnEnable, this tolerates a world that has no animation system to leave.
    if (auto* system = world().FindSystem<AnimationSystem>()) system->Unregister(*this);
    Reset();
}

void Animator::Reset() {
    // Paths are looked up again at the next Advance, since the controller or the child objects may
    // differ by then. The animator's own speed and update mode are not reset.
    _bindingsResolved = false;
    if (!_controller) {
        _values.clear();
        _layers.clear();
        return;
    }
    const auto& parameters = _controller->Parameters();
    // Values sit at the same index as their parameter, so an index from FindParameter or from a
    // condition works for both lists.
    _values.resize(parameters.size());
    for (size_t i = 0; i < parameters.size(); ++i)
        _values[i] = {parameters[i].defaultFloat, parameters[i].defaultInt, parameters[i].defaultBool};
    const auto& layers = _controller->Layers();
    _layers.resize(layers.size());
    // The other fields return to their initial values: time 0, entry events still to fire, and no
    // pending Play.
    for (size_t i = 0; i < layers.size(); ++i) _layers[i] = {.state = layers[i].defaultState};
}

void Animator::ResolveBindings() {
    const auto& paths = _controller->BindingPaths();
    _bindings.resize(paths.size());
    for (size_t i = 0; i < paths.size(); ++i) {
        // An empty path means the animator's own transform.
        Transform* target = paths[i].empty() ? &transform() : transform().Find(paths[i]);
        // A missing child is logged once per resolve and stored as an empty reference, which
        // ApplyTracks skips; the other tracks still play.
        if (!target)
            Log::Warning("Animator on '" + gameObject().Name() + "': no child '" + paths[i] +
                         "' for the tracks of " + _controller->Source());
        _bindings[i] = target;
    }
    _bindingsResolved = true;
}

// --- the frame ---------------------------------------------------------------------------------------------

void Animator::Advance(double deltaTime, std::vector<PendingAnimationEvent>& events) {
    if (!_controller) return;
    if (!_bindingsResolved) ResolveBindings();
    // Layers run in order and share the parameters, so a trigger used up by one layer is no longer
    // set for the layers after it.
    for (size_t i = 0; i < _layers.size(); ++i) AdvanceLayer(i, deltaTime, events);
    ApplyTracks();
}

void Animator::AdvanceLayer(size_t index, double deltaTime, std::vector<PendingAnimationEvent>& events) {
    LayerRuntime& rt = _layers[index];
    const AnimatorLayer& layer = _controller->Layers()[index];
    // Clearing this first lets a state entered in an earlier update restart itself. It also tells
    // Enter that a default state still waiting for its first update has not been entered in this
    // one.
    rt.freshEntry = false;
    if (rt.requestedState >= 0) {
        // The request is cleared as it is read, so it applies once even when it turns out to
        // change nothing.
        const int state = std::exchange(rt.requestedState, -1);
        const bool keepTime = std::isnan(rt.requestedTime) || rt.requestedTime < 0.f;
        // Only a request to keep the time of the state already current is skipped. An explicit
        // time, 0 included, re-enters that state.
        if (!keepTime || state != rt.state)
            Enter(index, state,
                  StartTime(layer.states[static_cast<size_t>(state)], keepTime ? 0.f : rt.requestedTime),
                  events);
    }
    double remaining = deltaTime;
    // Normalised units per second, worked out afresh because a transition changes the state. Speed
    // 1, state speed 2 and a length of 0.5 s give 4, so a frame of 0.1 s moves the time by 0.4.
    const auto rateOf = [&] {
        const AnimatorState& state = layer.states[static_cast<size_t>(rt.state)];
        return _speed * StateSpeed(state) / state.length;
    };
    // Each transition taken, at once or at an exit time, uses one pass. When the passes run out,
    // the delta still left is spent in the state reached.
    for (int hops = 0; hops < kMaxTransitionsPerUpdate; ++hops) {
        const double rate = rateOf();
        // Transitions that are already due take no time, so they are handled before the state
        // advances and the new state is examined in the next pass.
        if (const AnimatorTransition* now = EligibleTransition(index, rate)) {
            Take(index, *now, events);
            continue;
        }
        // A standing state reaches no exit time, and the search below divides by the rate.
        if (rate == 0) break;
        // The first exit time this frame's advance reaches, among transitions whose conditions hold: the
        // state runs up to that point and the destination gets the rest of the delta.
        double soonest = std::numeric_limits<double>::infinity();
        double goal = 0;
        const AnimatorTransition* next = nullptr;
        FirstTransition(layer, rt.state, [&](const AnimatorTransition& t, bool fromAny) {
            if (!t.exitTime || !Allowed(rt, t, fromAny) || !ConditionsHold(t)) return false;
            const double target = rate > 0 ? *t.exitTime : 1.0 - *t.exitTime;
            // At time 0.8 and rate 2, an exit time of 0.9 is 0.05 s away; a frame of 0.1 s leaves
            // 0.05 s for the destination. At rate -2 and time 0.5, an exit time of 0.75 becomes
            // target 0.25, reached in 0.125 s.
            const double seconds = (target - rt.time) / rate;
            // Negative seconds mean the point is already behind. The tolerance is in normalised
            // time, so dividing by the rate turns it into seconds. The strict comparison lets the
            // earlier listed transition win a tie.
            if (seconds >= 0 && seconds <= remaining + kEpsilon / std::abs(rate) && seconds < soonest) {
                soonest = seconds;
                goal = target;
                next = &t;
            }
            return false;
        });
        if (!next) break;
        // The old state must reach the exit point before Take replaces it, so that its events up
        // to there are queued ahead of the destination's.
        MoveTo(index, goal, events);
        // The tolerance above can accept a point slightly beyond the delta, which would leave a
        // negative remainder.
        remaining = std::max(0.0, remaining - soonest);
        Take(index, *next, events);
    }
    // This runs even when nothing is left to advance, because a move of zero length still fires
    // the events at the entry time.
    MoveTo(index, rt.time + remaining * rateOf(), events);
}

const AnimatorTransition* Animator::EligibleTransition(size_t index, double rate) const {
    const LayerRuntime& rt = _layers[index];
    const double progress = Progress(rt.time, rate);
    // Without an exit time the conditions alone decide. With one, any later progress also
    // qualifies: a loop at 1.2 with an exit time of 0.9 leaves as soon as its conditions hold.
    return FirstTransition(
        _controller->Layers()[index], rt.state, [&](const AnimatorTransition& t, bool fromAny) {
            return Allowed(rt, t, fromAny) && (!t.exitTime || progress >= *t.exitTime - kEpsilon) &&
                   ConditionsHold(t);
        });
}

bool Animator::Allowed(const LayerRuntime& rt, const AnimatorTransition& t, bool fromAnyState) const {
    if (t.to != rt.state) return true;
    // The setting restricts any-state transitions only; a state's own transition to itself is
    // stopped just by a fresh entry.
    if (fromAnyState && !t.canTransitionToSelf) return false;
    // A restart needs the state to have played since it was entered, or a held condition would restart it
    // over and over within one update.
    return !rt.freshEntry;
}

bool Animator::ConditionsHold(const AnimatorTransition& transition) const {
    // All conditions must hold, so a transition with none passes.
    for (const AnimatorCondition& c : transition.conditions) {
        const ParameterValue& v = _values[static_cast<size_t>(c.parameter)];
        const bool isInt =
            _controller->Parameters()[static_cast<size_t>(c.parameter)].type == AnimatorParameterType::Int;
        // Int parameters live in a separate field from floats; a double holds every 32-bit integer
        // exactly.
        const double value = isInt ? static_cast<double>(v.integer) : static_cast<double>(v.number);
        bool holds = false;
        switch (c.mode) {
            case AnimatorConditionMode::If:
                holds = v.flag;
                break;
            case AnimatorConditionMode::IfNot:
                holds = !v.flag;
                break;
            case AnimatorConditionMode::Greater:
                holds = value > c.threshold;
                break;
            case AnimatorConditionMode::Less:
                holds = value < c.threshold;
                break;
            case AnimatorConditionMode::Equals:
                holds = value == c.threshold;
                break;
            case AnimatorConditionMode::NotEqual:
                holds = value != c.threshold;
                break;
        }
        if (!holds) return false;
    }
    return true;
}

void Animator::Take(size_t index, const AnimatorTransition& transition,
                    std::vector<PendingAnimationEvent>& events) {
    // Only the triggers this transition tests are used up, and only now that it fires; others stay
    // set for later transitions.
    for (const AnimatorCondition& c : transition.conditions)
        if (_controller->Parameters()[static_cast<size_t>(c.parameter)].type ==
            AnimatorParameterType::Trigger)
            _values[static_cast<size_t>(c.parameter)].flag = false;
    const AnimatorState& destination =
        _controller->Layers()[index].states[static_cast<size_t>(transition.to)];
    Enter(index, transition.to, StartTime(destination, transition.offset), events);
}

void Animator::Enter(size_t index, int state, double time, std::vector<PendingAnimationEvent>& events) {
    LayerRuntime& rt = _layers[index];
    // A state left in the update that entered it still fires the events at its entry time; a default state
    // replaced before the animator ever updated never played.
    if (rt.entryPending && rt.freshEntry) MoveTo(index, rt.time, events);
    rt.state = state;
    rt.time = time;
    // The new state's entry events are not queued here: the next MoveTo sees this flag and
    // includes its starting point.
    rt.entryPending = true;
    rt.freshEntry = true;
}

void Animator::MoveTo(size_t index, double time, std::vector<PendingAnimationEvent>& events) {
    LayerRuntime& rt = _layers[index];
    const AnimatorState& state = _controller->Layers()[index].states[static_cast<size_t>(rt.state)];
    // On the first move after an entry the start point counts as crossed; afterwards the previous
    // move has already covered it.
    ForEachCrossedEvent(state, rt.time, time, rt.entryPending, [&](const AnimationEvent& e) {
        events.push_back({Ref<Animator>(this), _controller, &e});
    });
    rt.entryPending = false;
    // A move of zero length keeps the entry fresh, so a paused state cannot restart itself
    // repeatedly within the update.
    if (time != rt.time) rt.freshEntry = false;
    rt.time = time;
}

double Animator::StateSpeed(const AnimatorState& state) const {
    // A negative parameter index means that the state has no speed parameter. The value is read at
    // each call, so a change to it affects the next update of a running state.
    const double multiplier =
        state.speedParameter >= 0
            ? static_cast<double>(_values[static_cast<size_t>(state.speedParameter)].number)
            : 1.0;
    return static_cast<double>(state.speed) * multiplier;
}

double Animator::StartTime(const AnimatorState& state, float requested) const {
    // Only a request of exactly 0 is turned round: at a negative speed 0 becomes 1, while 0.25
    // stays 0.25. The animator's own speed counts in the sign, so two negative speeds play
    // forwards.
    return requested == 0.f && _speed * StateSpeed(state) < 0 ? 1.0 : static_cast<double>(requested);
}

void Animator::ApplyTracks() {
    // Layers are written in order, so where two of them animate the same property of a transform,
    // the later layer's value remains.
    for (size_t i = 0; i < _layers.size(); ++i) {
        const AnimatorState& state = _controller->Layers()[i].states[static_cast<size_t>(_layers[i].state)];
        if (state.tracks.empty()) continue;
        const double t = _layers[i].time;
        // Looping time wraps with floor, which also suits backward play: 2.25 and -0.75 both give
        // 0.25. Otherwise the ends hold, so 1.7 samples at 1. For a 2 s state, 0.25 samples at 0.5
        // s.
        const double clip = state.loop ? t - std::floor(t) : std::clamp(t, 0.0, 1.0);
        const float seconds = static_cast<float>(clip * state.length);
        for (const AnimationTrack& track : state.tracks) {
            Transform* target = _bindings[static_cast<size_t>(track.binding)].get();
            // The reference is empty when the child was not found while resolving.
            if (!target) continue;
            const Vector3 value = track.Sample(seconds);
            // Writing only real changes keeps the transform's version still while a pose holds.
            switch (track.property) {
                case AnimatedProperty::LocalPosition:
                    if (target->LocalPosition() != value) target->SetLocalPosition(value);
                    break;
                case AnimatedProperty::LocalEulerAngles: {
                    const Quaternion rotation = Quat::Euler(value);
                    if (!NearlySameRotation(target->LocalRotation(), rotation))
                        target->SetLocalRotation(rotation);
                    break;
                }
                case AnimatedProperty::LocalScale:
                    if (target->LocalScale() != value) target->SetLocalScale(value);
                    break;
            }
        }
    }
}

// --- states ------------------------------------------------------------------------------------------------

bool Animator::ValidLayer(int layer, const char* call) const {
    // The controller is checked first so that the log names the real cause; without one there are
    // no layers, and every index would seem out of range.
    if (!_controller) {
        Log::Warning("Animator on '" + gameObject().Name() + "': " + call + " without a controller");
        return false;
    }
    if (layer < 0 || static_cast<size_t>(layer) >= _layers.size()) {
        Log::Warning("Animator on '" + gameObject().Name() + "': " + call + ": no layer " +
                     std::to_string(layer) + " in " + _controller->Source());
        return false;
    }
    return true;
}

void Animator::Play(AnimatorId state, int layer, float normalizedTime) {
    if (!ValidLayer(layer, "Play")) return;
    const int index = _controller->Layers()[static_cast<size_t>(layer)].FindState(state.hash);
    // An unknown state changes nothing, so a request recorded earlier for this layer stays
    // pending.
    if (index < 0) {
        Log::Warning("Animator on '" + gameObject().Name() + "': Play: no state " + Describe(state) +
                     " in layer " + std::to_string(layer) + " of " + _controller->Source());
        return;
    }
    LayerRuntime& rt = _layers[static_cast<size_t>(layer)];
    rt.requestedState = index;
    rt.requestedTime = normalizedTime;
}

bool Animator::HasState(int layer, AnimatorId state) const {
    // Asks without logging, so callers can probe for a state that Play would warn about.
    return _controller && layer >= 0 && static_cast<size_t>(layer) < _layers.size() &&
           _controller->Layers()[static_cast<size_t>(layer)].FindState(state.hash) >= 0;
}

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int layer) const {
    // Returning here keeps an animator without a controller quiet; ValidLayer would log a warning
    // on every query.
    if (!_controller) return {};
    if (!ValidLayer(layer, "GetCurrentAnimatorStateInfo")) return {};
    const LayerRuntime& rt = _layers[static_cast<size_t>(layer)];
    const AnimatorState& state =
        _controller->Layers()[static_cast<size_t>(layer)].states[static_cast<size_t>(rt.state)];
    return {state.name,
            state.hash,
            state.length,
            static_cast<float>(rt.time),
            static_cast<float>(StateSpeed(state)),
            state.loop};
}

int Animator::LayerCount() const {
    return static_cast<int>(_layers.size());
}
int Animator::GetLayerIndex(std::string_view layerName) const {
    return _controller ? _controller->FindLayer(layerName) : -1;
}

// --- parameters --------------------------------------------------------------------------------------------

const Animator::ParameterValue* Animator::FindValue(AnimatorId id, AnimatorParameterType type,
                                                    const char* call, bool orTrigger) const {
    const auto warn = [&](const std::string& problem) {
        Log::Warning("Animator on '" + gameObject().Name() + "': " + call + " " + Describe(id) + ": " +
                     problem);
    };
    if (!_controller) {
        warn("no controller");
        return nullptr;
    }
    const int index = _controller->FindParameter(id.hash);
    if (index < 0) {
        warn("no such parameter in " + _controller->Source());
        return nullptr;
    }
    const AnimatorParameterType actual = _controller->Parameters()[static_cast<size_t>(index)].type;
    // GetBool alone passes orTrigger. SetBool on a trigger is therefore refused with a warning,
    // and so is SetFloat on an int, as no conversion is made.
    if (actual != type && !(orTrigger && actual == AnimatorParameterType::Trigger)) {
        warn("is a " + std::string(ToString(actual)) + " parameter, not a " + std::string(ToString(type)));
        return nullptr;
    }
    // The pointer leads into the value list, which Reset may resize, so callers use it at once and
    // do not keep it.
    return &_values[static_cast<size_t>(index)];
}

Animator::ParameterValue* Animator::FindValue(AnimatorId id, AnimatorParameterType type, const char* call) {
    // Casting const away is sound because this overload runs on a non-const animator; as_const
    // picks the const overload, which does the lookup and the warnings.
    return const_cast<ParameterValue*>(std::as_const(*this).FindValue(id, type, call));
}

void Animator::SetTrigger(AnimatorId trigger) {
    if (ParameterValue* v = FindValue(trigger, AnimatorParameterType::Trigger, "SetTrigger")) v->flag = true;
}
void Animator::ResetTrigger(AnimatorId trigger) {
    if (ParameterValue* v = FindValue(trigger, AnimatorParameterType::Trigger, "ResetTrigger"))
        v->flag = false;
}
void Animator::SetFloat(AnimatorId parameter, float value) {
    if (ParameterValue* v = FindValue(parameter, AnimatorParameterType::Float, "SetFloat")) v->number = value;
}
float Animator::GetFloat(AnimatorId parameter) const {
    const ParameterValue* v = FindValue(parameter, AnimatorParameterType::Float, "GetFloat");
    return v ? v->number : 0.f;
}
void Animator::SetInt(AnimatorId parameter, int value) {
    if (ParameterValue* v = FindValue(parameter, AnimatorParameterType::Int, "SetInt")) v->integer = value;
}
int Animator::GetInt(AnimatorId parameter) const {
    const ParameterValue* v = FindValue(parameter, AnimatorParameterType::Int, "GetInt");
    return v ? v->integer : 0;
}
void Animator::SetBool(AnimatorId parameter, bool value) {
    if (ParameterValue* v = FindValue(parameter, AnimatorParameterType::Bool, "SetBool")) v->flag = value;
}
bool Animator::GetBool(AnimatorId parameter) const {
    // Reads whether a trigger is set, too, as the mainstream engine does.
    const ParameterValue* v = FindValue(parameter, AnimatorParameterType::Bool, "GetBool", true);
    // A failed lookup reads as false, the same answer as a parameter that is not set.
    return v && v->flag;
}

std::span<const AnimatorParameter> Animator::Parameters() const {
    // The span views the controller's own list, so it must not outlive that controller.
    if (!_controller) return {};
    return _controller->Parameters();
}

}  // namespace tidepool::engine
