#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/JsonField.h"
#include "engine/math/Types.h"

namespace tidepool::engine {

// States and parameters are looked up by this 32-bit FNV-1a hash of their name, so game code can compute an
// id once (Animator::StringToHash) and skip the string compares on hot paths.
int AnimatorHash(std::string_view name);

// A state or parameter named either by its text or by its hash; converts implicitly from both so each
// Animator call has one signature. The text, when there is one, is kept for warnings only.
struct AnimatorId {
    AnimatorId(int id) : hash(id) {}
    AnimatorId(std::string_view text) : hash(AnimatorHash(text)), name(text) {}
    AnimatorId(const char* text) : AnimatorId(std::string_view(text)) {}
    AnimatorId(const std::string& text) : AnimatorId(std::string_view(text)) {}

    int hash;
    std::string_view name;
};

enum class AnimatorParameterType { Float, Int, Bool, Trigger };
std::string_view ToString(AnimatorParameterType type);

struct AnimatorParameter {
    std::string name;
    int hash = 0;
    AnimatorParameterType type = AnimatorParameterType::Float;
    float defaultFloat = 0;
    int defaultInt = 0;
    bool defaultBool = false;
};

enum class AnimatedProperty { LocalPosition, LocalEulerAngles, LocalScale };

struct AnimationKeyframe {
    float time = 0;  // seconds into the state
    Vector3 value{0};
};

// One animated property of the animator's object or of a descendant. Values between keys are linear; before
// the first key and after the last the end values hold.
struct AnimationTrack {
    int binding = 0;  // index into AnimatorController::BindingPaths()
    AnimatedProperty property = AnimatedProperty::LocalPosition;
    std::vector<AnimationKeyframe> keys;  // ascending time, at least one

    Vector3 Sample(float seconds) const;
};

struct AnimationEvent {
    float time = 0;       // seconds into the state, 0..length
    double position = 0;  // the same as a fraction of the length, where normalised time meets it
    std::string handler;
    std::string key;
};

enum class AnimatorConditionMode { If, IfNot, Greater, Less, Equals, NotEqual };

struct AnimatorCondition {
    int parameter = 0;  // index into AnimatorController::Parameters()
    AnimatorConditionMode mode = AnimatorConditionMode::If;
    float threshold = 0;
};

// Transitions are instant: no cross-fade, the destination's pose applies from the frame it is entered.
struct AnimatorTransition {
    int to = 0;                                 // state index in the layer
    std::vector<AnimatorCondition> conditions;  // all must hold; triggers among them are consumed on firing
    std::optional<float> exitTime;    // normalised progress of the source state that must be reached first
    float offset = 0;                 // normalised time the destination starts at
    bool canTransitionToSelf = true;  // any-state transitions only: may restart the state they lead to
};

struct AnimatorState {
    std::string name;
    int hash = 0;
    float length = 1;  // seconds at speed 1
    float speed = 1;
    bool loop = false;
    int speedParameter = -1;  // float parameter multiplied into the speed, or -1
    std::vector<AnimationTrack> tracks;
    std::vector<AnimationEvent> events;           // ascending time
    std::vector<AnimatorTransition> transitions;  // from this state, in authored order
};

struct AnimatorLayer {
    std::string name;
    int defaultState = 0;
    std::vector<AnimatorState> states;
    std::vector<AnimatorTransition> anyStateTransitions;  // tried before the current state's own

    int FindState(int hash) const;  // -1 when absent
};

// The authored state machines an Animator plays: immutable once loaded and shared by every animator using it.
// The JSON format is described in assets/animators/README.md; every error names the file and the field.
class AnimatorController {
public:
    static std::shared_ptr<const AnimatorController> FromJson(const JsonField& root);
    static std::shared_ptr<const AnimatorController> Load(const std::filesystem::path& file);

    const std::string& Source() const { return _source; }
    const std::vector<AnimatorParameter>& Parameters() const { return _parameters; }
    const std::vector<AnimatorLayer>& Layers() const { return _layers; }
    // Distinct object paths the tracks animate, relative to the animator's object ("" is the object itself).
    const std::vector<std::string>& BindingPaths() const { return _bindingPaths; }

    int FindParameter(int hash) const;  // -1 when absent
    int FindLayer(std::string_view name) const;

private:
    class Parser;

    std::string _source;
    std::vector<AnimatorParameter> _parameters;
    std::vector<AnimatorLayer> _layers;
    std::vector<std::string> _bindingPaths;
};

}  // namespace tidepool::engine
