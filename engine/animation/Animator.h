#pragma once

#include <memory>
#include <span>
#include <string_view>
#include <vector>

#include "engine/animation/AnimatorController.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace tidepool::engine {

class Transform;
struct PendingAnimationEvent;

enum class AnimatorUpdateMode {
    Normal,        // game time: stops while the time scale is 0
    UnscaledTime,  // UI and effects that keep moving while the game is paused
};

// What GetCurrentAnimatorStateInfo reports about a layer's current state.
struct AnimatorStateInfo {
    std::string_view name;  // lives as long as the controller; empty without one
    int nameHash = 0;
    float length = 0;  // seconds, as authored
    // Continuous: the whole part counts completed loops (the state keeps counting past 1 after a non-looping
    // clip has ended, holding its last pose); played backwards it goes down, below 0 for looping states.
    float normalizedTime = 0;
    float speed = 0;  // the state's speed times its speed parameter (the animator's own speed not included)
    bool loop = false;

    bool IsName(std::string_view stateName) const { return !name.empty() && name == stateName; }
};

// Plays an AnimatorController on its object: one current state per layer, advanced once per frame by the
// AnimationSystem, which also applies the states' transform tracks and delivers their animation events.
//
// When calls take effect. The state machine moves only in the animator's update, once per frame in the
// animation phase (after Update, the frame's routines and the tweens; before LateUpdate):
// - Play records a request, the last one per layer winning. At the animator's next update the state is
//   entered at the requested normalised time and then advanced by that frame's delta like any other frame,
//   so a state played during frame N has moved on by N's delta when LateUpdate of N runs.
//   normalizedTime < 0 or NaN keeps the time when the state is already current (nothing restarts) and starts
//   other states from their beginning. A state whose speed is negative at the moment it is entered at time 0
//   (by Play or by a transition offset) starts at 1 instead: played backwards, its beginning is its end.
// - SetTrigger, SetBool, SetInt and SetFloat change the parameter at once. Transitions are evaluated in the
//   animator's update, after a pending Play is applied and before the state advances (so, as after Play, the
//   destination then advances by the frame's delta); a transition whose exit time falls inside the frame's
//   advance fires at that exact point and the rest of the delta goes on in the destination. A trigger stays
//   set until a transition that tests it fires, or ResetTrigger.
// - Until its update GetCurrentAnimatorStateInfo reports the old state: code in Update sees the change from
//   LateUpdate of the same frame on, a routine waiting for the state sees it in the next frame.
// - Each crossing of an event by the playhead fires it once, in the order crossed, in either direction and on
//   every loop; an event exactly at the time a state is entered fires on entry, even if the state is left in
//   the same update. Events are delivered after every animator has updated, so calls made from a handler
//   take effect at the next frame's update.
// - An animator that is not active and enabled does not update. Becoming inactive resets it to the default
//   states and the parameters' defaults, so every activation starts afresh; calls made while it is inactive
//   are kept and apply when it next updates.
class Animator final : public Behaviour {
public:
    static int StringToHash(std::string_view name) { return AnimatorHash(name); }

    // Resets states and parameters to the controller's defaults.
    void SetController(std::shared_ptr<const AnimatorController> controller);
    // The world's controller of that name: assets/animators/<name>.json, parsed once per world.
    void LoadController(std::string_view name);
    const std::shared_ptr<const AnimatorController>& Controller() const { return _controller; }

    void Play(AnimatorId state, int layer = 0, float normalizedTime = 0);
    bool HasState(int layer, AnimatorId state) const;
    AnimatorStateInfo GetCurrentAnimatorStateInfo(int layer) const;
    int LayerCount() const;
    int GetLayerIndex(std::string_view layerName) const;  // -1 when absent

    // A missing parameter, or one of another type, logs a warning; the getters then return 0 / false.
    void SetTrigger(AnimatorId trigger);
    void ResetTrigger(AnimatorId trigger);
    void SetFloat(AnimatorId parameter, float value);
    float GetFloat(AnimatorId parameter) const;
    void SetInt(AnimatorId parameter, int value);
    int GetInt(AnimatorId parameter) const;
    void SetBool(AnimatorId parameter, bool value);
    bool GetBool(AnimatorId parameter) const;  // also tells whether a trigger is set
    // Name and type of every parameter, so game code can ask for the ones it knows.
    std::span<const AnimatorParameter> Parameters() const;

    // Multiplies every state's speed.
    float Speed() const { return _speed; }
    void SetSpeed(float speed) { _speed = speed; }
    AnimatorUpdateMode UpdateMode() const { return _updateMode; }
    void SetUpdateMode(AnimatorUpdateMode mode) { _updateMode = mode; }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class AnimationSystem;

    struct ParameterValue {
        float number = 0;
        int integer = 0;
        bool flag = false;  // bools and triggers
    };
    struct LayerRuntime {
        int state = 0;
        double time = 0;           // normalised, as AnimatorStateInfo::normalizedTime
        bool entryPending = true;  // the events at the entry time have not fired yet
        bool freshEntry = true;    // entered and not moved since: no transition may restart it now
        int requestedState = -1;   // a pending Play
        float requestedTime = 0;
    };

    // One frame: pending Play, transitions, advance, events into the system's queue, then the tracks.
    void Advance(double deltaTime, std::vector<PendingAnimationEvent>& events);
    void AdvanceLayer(size_t index, double deltaTime, std::vector<PendingAnimationEvent>& events);
    void Enter(size_t layer, int state, double time, std::vector<PendingAnimationEvent>& events);
    void Take(size_t layer, const AnimatorTransition& transition, std::vector<PendingAnimationEvent>& events);
    void MoveTo(size_t layer, double time, std::vector<PendingAnimationEvent>& events);
    const AnimatorTransition* EligibleTransition(size_t layer, double rate) const;
    bool Allowed(const LayerRuntime& runtime, const AnimatorTransition& t, bool fromAnyState) const;
    bool ConditionsHold(const AnimatorTransition& transition) const;
    double StateSpeed(const AnimatorState& state) const;
    double StartTime(const AnimatorState& state, float requested) const;
    void ApplyTracks();
    void ResolveBindings();
    void Reset();

    ParameterValue* FindValue(AnimatorId id, AnimatorParameterType type, const char* call);
    const ParameterValue* FindValue(AnimatorId id, AnimatorParameterType type, const char* call,
                                    bool orTrigger = false) const;
    bool ValidLayer(int layer, const char* call) const;

    std::shared_ptr<const AnimatorController> _controller;
    std::vector<ParameterValue> _values;
    std::vector<LayerRuntime> _layers;
    std::vector<Ref<Transform>> _bindings;  // per controller binding path; resolved at the first update
    bool _bindingsResolved = false;
    float _speed = 1;
    AnimatorUpdateMode _updateMode = AnimatorUpdateMode::Normal;
    int _systemIndex = -1;
};

}  // namespace tidepool::engine
