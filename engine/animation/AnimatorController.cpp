/*
 * Builds the animation state machines from a JSON document and answers hash lookups and curve
 * samples on the result. FromJson runs a Parser over a fresh controller, and the order of that
 * pass matters: parameters come first, then each layer's states, then the default state and
 * transitions that point at them. References to parameters, states and object paths are turned
 * into vector indices on the way, so playback needs no names to follow them. The first bad field
 * throws out of the whole parse, and the half-filled controller is released with its shared_ptr.
 */
#include "engine/animation/AnimatorController.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>

namespace tidepool::engine {

// The 32-bit product wraps on purpose, and the final cast can give a negative int: an empty name
// yields 2166136261, which becomes -2128831035. A negative hash is therefore an ordinary id,
// unlike the -1 that the Find methods return as an index.
int AnimatorHash(std::string_view name) {
    uint32_t hash = 2166136261u;
    for (const char c : name) {
        // Where char is signed, a byte of 0x80 or more would be sign-extended and also flip the
        // upper 24 bits, so non-ASCII names would hash differently from platform to platform.
        hash ^= static_cast<unsigned char>(c);
        hash *= 16777619u;
    }
    return static_cast<int>(hash);
}

std::string_view ToString(AnimatorParameterType type) {
    switch (type) {
        case AnimatorParameterType::Float:
            return "float";
        case AnimatorParameterType::Int:
            return "int";
        case AnimatorParameterType::Bool:
            return "bool";
        case AnimatorParameterType::Trigger:
            return "trigger";
    }
    return "?";
}

Vector3 AnimationTrack::Sample(float seconds) const {
    if (seconds <= keys.front().time) return keys.front().value;
    if (seconds >= keys.back().time) return keys.back().value;
    // Finds the first key strictly later than the sample time. The two returns above leave only
    // times between the first and last key, so this is neither begin nor end and the key before it
    // exists. Where two inner keys share a time, a sample at exactly that time starts from the
    // second, which makes the value jump there.
    const auto after = std::upper_bound(keys.begin(), keys.end(), seconds,
                                        [](float t, const AnimationKeyframe& k) { return t < k.time; });
    const AnimationKeyframe& b = *after;
    const AnimationKeyframe& a = *(after - 1);
    const float span = b.time - a.time;
    return span > 0.f ? a.value + (b.value - a.value) * ((seconds - a.time) / span) : b.value;
}

// A linear scan on the hash alone. Parser::State refuses a second state with the same hash in a
// layer, so at most one can match.
int AnimatorLayer::FindState(int hash) const {
    for (size_t i = 0; i < states.size(); ++i)
        if (states[i].hash == hash) return static_cast<int>(i);
    return -1;
}

// Also used during parsing, when it sees only the parameters added so far. That is how
// Parser::Parameter detects a duplicate before appending.
int AnimatorController::FindParameter(int hash) const {
    for (size_t i = 0; i < _parameters.size(); ++i)
        if (_parameters[i].hash == hash) return static_cast<int>(i);
    return -1;
}

// Layers are compared by text, not by hash, and of two with the same name the earlier is returned.
int AnimatorController::FindLayer(std::string_view name) const {
    for (size_t i = 0; i < _layers.size(); ++i)
        if (_layers[i].name == name) return static_cast<int>(i);
    return -1;
}

namespace {

// Reserved as the "from" value of a transition that can leave any state. Parser::State refuses it
// as a state name, so the two meanings can't clash.
constexpr std::string_view kAnyState = "*";

// A misspelt optional field would silently take its default; authored content names only known fields.
void CheckFields(const JsonField& object, std::initializer_list<std::string_view> known) {
    // The stray key is looked up only so that the error carries its full path, such as
    // layers[0].states[1].sped.
    for (const std::string& key : object.Keys())
        if (std::find(known.begin(), known.end(), key) == known.end()) object[key].Fail("unknown field");
}

std::string RequireName(const JsonField& field) {
    std::string name = field.AsString();
    if (name.empty()) field.Fail("must not be empty");
    return name;
}

}  // namespace

// Being nested, it may write the controller's private vectors through the reference. It appends
// and never clears, so it needs a controller that is still empty.
class AnimatorController::Parser {
public:
    explicit Parser(AnimatorController& controller) : _c(controller) {}

    void Root(const JsonField& root) {
        CheckFields(root, {"parameters", "layers"});
        _c._source = root.Source();
        // Parameters must be complete before any layer is read: speedParameter, trigger and
        // condition fields are resolved at once against the parameters already stored, and a later
        // one would be reported as unknown.
        if (const auto parameters = root.Optional("parameters"))
            for (const JsonField& p : parameters->Items()) Parameter(p);
        const JsonField layers = root["layers"];
        if (layers.Size() == 0) layers.Fail("needs at least one layer");
        // The size is read before Layer appends, so it equals the index the new layer will get.
        for (const JsonField& layer : layers.Items()) Layer(layer, _c._layers.size());
    }

private:
    void Parameter(const JsonField& field) {
        CheckFields(field, {"name", "type", "default"});
        AnimatorParameter p;
        const JsonField nameField = field["name"];
        p.name = RequireName(nameField);
        p.hash = AnimatorHash(p.name);
        // Lookups go by hash, so two names with one hash could not be told apart later. A repeated
        // name and a true hash collision both stop here, and Collision adds the explanation for
        // the second case.
        if (const int clash = _c.FindParameter(p.hash); clash >= 0)
            nameField.Fail("'" + p.name + "' is already a parameter" +
                           Collision(_c._parameters[clash].name, p.name));
        const JsonField typeField = field["type"];
        const std::string type = typeField.AsString();
        // A default has to suit the declared type: 1.5 on an int parameter fails in AsInt. When it
        // is absent the zero or false from the struct stays. A JSON null counts as present and
        // fails for every type.
        const auto fallback = field.Optional("default");
        if (type == "float") {
            p.type = AnimatorParameterType::Float;
            if (fallback) p.defaultFloat = fallback->AsFloat();
        } else if (type == "int") {
            p.type = AnimatorParameterType::Int;
            if (fallback) p.defaultInt = fallback->AsInt();
        } else if (type == "bool") {
            p.type = AnimatorParameterType::Bool;
            if (fallback) p.defaultBool = fallback->AsBool();
        } else if (type == "trigger") {
            p.type = AnimatorParameterType::Trigger;
            if (fallback) fallback->Fail("a trigger starts unset and has no default");
        } else {
            typeField.Fail("'" + type + "' is not a parameter type (float, int, bool or trigger)");
        }
        _c._parameters.push_back(std::move(p));
    }

    // The layer is built in a local and appended at the end, so the helpers that resolve its
    // states take it as an argument instead of looking in the controller.
    void Layer(const JsonField& field, size_t index) {
        CheckFields(field, {"name", "defaultState", "states", "transitions"});
        AnimatorLayer layer;
        if (field.Has("name"))
            layer.name = RequireName(field["name"]);
        else
            layer.name = index == 0 ? "Base Layer" : "Layer " + std::to_string(index);
        const JsonField states = field["states"];
        if (states.Size() == 0) states.Fail("needs at least one state");
        // All states are read before the default state and the transitions. This lets a transition
        // name any state of the layer, whether it is listed earlier or later.
        for (const JsonField& s : states.Items()) State(s, layer);
        if (const auto defaultState = field.Optional("defaultState"))
            layer.defaultState = StateIndex(*defaultState, layer);
        if (const auto transitions = field.Optional("transitions"))
            for (const JsonField& t : transitions->Items()) Transition(t, layer);
        _c._layers.push_back(std::move(layer));
    }

    void State(const JsonField& field, AnimatorLayer& layer) {
        CheckFields(field, {"name", "length", "speed", "loop", "speedParameter", "tracks", "events"});
        AnimatorState s;
        const JsonField nameField = field["name"];
        s.name = RequireName(nameField);
        if (s.name == kAnyState) nameField.Fail("'*' stands for any state and cannot name one");
        s.hash = AnimatorHash(s.name);
        // Uniqueness is required within one layer only; another layer may reuse the name, since
        // states are searched per layer.
        if (const int clash = layer.FindState(s.hash); clash >= 0)
            nameField.Fail("'" + s.name + "' is already a state of this layer" +
                           Collision(layer.states[static_cast<size_t>(clash)].name, s.name));
        const JsonField lengthField = field["length"];
        s.length = lengthField.AsFloat();
        // The length later divides event times, so zero must not get through. The test runs on the
        // converted float, which also catches a positive number so small that it rounds to 0.
        if (!(s.length > 0.f)) lengthField.Fail("must be more than 0 seconds");
        s.speed = field.GetFloat("speed", 1.f);
        s.loop = field.GetBool("loop", false);
        // Only a float parameter is accepted. Without the field the index stays -1, meaning that
        // no parameter scales the speed.
        if (const auto speedParameter = field.Optional("speedParameter"))
            s.speedParameter = ParameterIndex(*speedParameter, {AnimatorParameterType::Float});
        if (const auto tracks = field.Optional("tracks"))
            for (const JsonField& t : tracks->Items()) s.tracks.push_back(Track(t));
        // Events need the state's length for their range check and their fraction, so they are
        // read after it has been validated.
        if (const auto events = field.Optional("events"))
            for (const JsonField& e : events->Items()) s.events.push_back(Event(e, s.length));
        // Events may be authored in any order, unlike track keys. The stable sort keeps those with
        // the same time in authored order.
        std::stable_sort(s.events.begin(), s.events.end(),
                         [](const AnimationEvent& a, const AnimationEvent& b) { return a.time < b.time; });
        layer.states.push_back(std::move(s));
    }

    AnimationTrack Track(const JsonField& field) {
        CheckFields(field, {"path", "property", "keys"});
        AnimationTrack track;
        const std::string path = field.GetString("path", "");
        // Each distinct path is stored once for the whole controller, and tracks in all layers
        // share its index. Tracks for "arm", "leg" and "arm" get bindings 0, 1 and 0.
        const auto known = std::find(_c._bindingPaths.begin(), _c._bindingPaths.end(), path);
        // For a new path the search ends at end(), so the difference equals the current size,
        // which is the slot the push_back below fills. It must be computed first, because
        // push_back can reallocate and invalidate the iterator.
        track.binding = static_cast<int>(known - _c._bindingPaths.begin());
        if (known == _c._bindingPaths.end()) _c._bindingPaths.push_back(path);
        const JsonField propertyField = field["property"];
        const std::string property = propertyField.AsString();
        if (property == "localPosition")
            track.property = AnimatedProperty::LocalPosition;
        else if (property == "localEulerAngles")
            track.property = AnimatedProperty::LocalEulerAngles;
        else if (property == "localScale")
            track.property = AnimatedProperty::LocalScale;
        else
            propertyField.Fail("'" + property +
                               "' is not animatable (localPosition, localEulerAngles or localScale)");
        const JsonField keys = field["keys"];
        if (keys.Size() == 0) keys.Fail("needs at least one key");
        for (const JsonField& k : keys.Items()) {
            CheckFields(k, {"time", "value"});
            const JsonField timeField = k["time"];
            AnimationKeyframe key{timeField.AsFloat(), k["value"].AsVector3()};
            if (key.time < 0.f) timeField.Fail("must not be negative");
            // Equal times pass, which allows a sudden jump in value; only going backwards is
            // refused, since Sample's binary search depends on ascending order.
            if (!track.keys.empty() && key.time < track.keys.back().time)
                timeField.Fail("keys must be in time order");
            track.keys.push_back(key);
        }
        return track;
    }

    static AnimationEvent Event(const JsonField& field, float length) {
        CheckFields(field, {"time", "handler", "key"});
        AnimationEvent e;
        const JsonField timeField = field["time"];
        e.time = timeField.AsFloat();
        // Both ends are allowed, so an event may sit exactly on the start or the end of the state.
        if (e.time < 0.f || e.time > length)
            timeField.Fail("must be within the state's length (0 to " + std::to_string(length) + " seconds)");
        // Dividing as doubles keeps the fraction finer than a float would. An event at 0.5 s in a
        // 2 s state gets 0.25, and one at the full length gets exactly 1.
        e.position = static_cast<double>(e.time) / static_cast<double>(length);
        e.handler = RequireName(field["handler"]);
        e.key = field.GetString("key", "");
        return e;
    }

    // Reads one transition and files it under its source state or in the layer's any-state list.
    // Appending keeps the authored order within each list.
    void Transition(const JsonField& field, AnimatorLayer& layer) {
        CheckFields(field,
                    {"from", "to", "trigger", "conditions", "exitTime", "offset", "canTransitionToSelf"});
        AnimatorTransition t;
        const JsonField fromField = field["from"];
        const bool fromAny = fromField.AsString() == kAnyState;
        // The -1 is never used as an index, because fromAny selects the other list at the end.
        const int from = fromAny ? -1 : StateIndex(fromField, layer);
        t.to = StateIndex(field["to"], layer);
        // "trigger" is shorthand for an "if" condition on a trigger parameter. It is added ahead
        // of the explicit conditions and may be combined with them.
        if (const auto trigger = field.Optional("trigger"))
            t.conditions.push_back(
                {ParameterIndex(*trigger, {AnimatorParameterType::Trigger}), AnimatorConditionMode::If, 0});
        if (const auto conditions = field.Optional("conditions"))
            for (const JsonField& c : conditions->Items()) t.conditions.push_back(Condition(c));
        // An exit time is a multiple of the source state's length and has no upper bound here, so
        // 2.5 is accepted. The optional keeps an authored 0 distinct from no exit time at all.
        if (const auto exitTime = field.Optional("exitTime")) {
            t.exitTime = exitTime->AsFloat();
            if (*t.exitTime < 0.f) exitTime->Fail("must not be negative");
        }
        if (t.conditions.empty() && !t.exitTime)
            field.Fail("needs a trigger, a condition or an exit time, or it would fire on every frame");
        if (const auto offset = field.Optional("offset")) {
            t.offset = offset->AsFloat();
            if (t.offset < 0.f) offset->Fail("must not be negative");
        }
        if (const auto toSelf = field.Optional("canTransitionToSelf")) {
            // Refused even when the value is true, because the flag has meaning only in the
            // any-state list. A state's own transition may name that same state as its target
            // without it.
            if (!fromAny) toSelf->Fail("applies only to transitions from any state (\"from\": \"*\")");
            t.canTransitionToSelf = toSelf->AsBool();
        }
        if (fromAny)
            layer.anyStateTransitions.push_back(std::move(t));
        else
            layer.states[static_cast<size_t>(from)].transitions.push_back(std::move(t));
    }

    // Resolves the parameter first, because its type decides which modes are valid and whether a
    // value is required or forbidden.
    AnimatorCondition Condition(const JsonField& field) {
        CheckFields(field, {"parameter", "mode", "value"});
        AnimatorCondition c;
        c.parameter =
            ParameterIndex(field["parameter"], {AnimatorParameterType::Float, AnimatorParameterType::Int,
                                                AnimatorParameterType::Bool, AnimatorParameterType::Trigger});
        const AnimatorParameterType type = _c._parameters[static_cast<size_t>(c.parameter)].type;
        // A trigger can only be tested for being set, so its mode may be left out.
        const bool impliedMode = type == AnimatorParameterType::Trigger && !field.Has("mode");
        // For other parameter types a missing mode fails in the lookup itself.
        const std::string mode = impliedMode ? "if" : field["mode"].AsString();
        using T = AnimatorParameterType;
        // Turns a type into a mask bit from its enumerator value: Float 1, Int 2, Bool 4, Trigger
        // 8. "greater" thus carries 1 | 2 = 3, and a Bool tested against it gives 3 & 4 = 0, no
        // match.
        const auto bit = [](T t) { return 1u << static_cast<unsigned>(t); };
        struct Mode {
            std::string_view name;
            AnimatorConditionMode mode;
            unsigned types;  // bit per AnimatorParameterType it can test
        };
        const Mode modes[] = {
            {"if", AnimatorConditionMode::If, bit(T::Trigger) | bit(T::Bool)},
            {"ifNot", AnimatorConditionMode::IfNot, bit(T::Bool)},
            {"greater", AnimatorConditionMode::Greater, bit(T::Float) | bit(T::Int)},
            {"less", AnimatorConditionMode::Less, bit(T::Float) | bit(T::Int)},
            {"equals", AnimatorConditionMode::Equals, bit(T::Int)},
            {"notEqual", AnimatorConditionMode::NotEqual, bit(T::Int)},
        };
        // Name and type must match together, so an unknown mode and a known mode on the wrong type
        // end in the same error.
        const Mode* found = std::find_if(std::begin(modes), std::end(modes), [&](const Mode& m) {
            return m.name == mode && (m.types & bit(type));
        });
        // The implied "if" matches the first entry for a trigger, so this branch is reached only
        // when a mode was written and the lookup of it succeeds.
        if (found == std::end(modes))
            field["mode"].Fail(
                "'" + mode + "' does not test a " + std::string(ToString(type)) +
                " (trigger: if; bool: if, ifNot; float: greater, less; int: greater, less, equals, "
                "notEqual)");
        c.mode = found->mode;
        if (type == T::Float || type == T::Int) {
            const JsonField value = field["value"];
            // An int parameter reads its value with AsInt, so 2.5 is refused. The result shares
            // the float threshold field, which represents every whole number exactly up to
            // 16777216 in magnitude.
            c.threshold = type == T::Int ? static_cast<float>(value.AsInt()) : value.AsFloat();
        } else if (const auto value = field.Optional("value")) {
            value->Fail("a " + std::string(ToString(type)) + " condition compares with no value");
        }
        return c;
    }

    // Gives the index of a parameter whose type is in the list, or fails at the field. The error
    // names just the first type as expected, which is exact for the callers that pass a single
    // type; Condition passes all four and can't fail on type.
    int ParameterIndex(const JsonField& field, std::initializer_list<AnimatorParameterType> types) const {
        const std::string name = field.AsString();
        const int index = _c.FindParameter(AnimatorHash(name));
        if (index < 0) field.Fail("no parameter named '" + name + "'");
        const AnimatorParameterType type = _c._parameters[static_cast<size_t>(index)].type;
        if (std::find(types.begin(), types.end(), type) == types.end())
            field.Fail("'" + name + "' is a " + std::string(ToString(type)) + " parameter; expected a " +
                       std::string(ToString(*types.begin())));
        return index;
    }

    // Searches only the states already in the layer, so it may be called only after they have all
    // been read.
    static int StateIndex(const JsonField& field, const AnimatorLayer& layer) {
        const std::string name = field.AsString();
        const int index = layer.FindState(AnimatorHash(name));
        if (index < 0) field.Fail("no state named '" + name + "' in layer '" + layer.name + "'");
        return index;
    }

    // Returns nothing extra for a plain duplicate. For two different names with one hash it names
    // the other, as the basic message alone would look wrong to the reader.
    static std::string Collision(const std::string& existing, const std::string& added) {
        return existing == added ? "" : " (its hash equals that of '" + existing + "'; rename one)";
    }

    AnimatorController& _c;
};

// The controller is mutable only inside this call; the conversion on return leaves callers with
// const access to the shared object.
std::shared_ptr<const AnimatorController> AnimatorController::FromJson(const JsonField& root) {
    auto controller = std::make_shared<AnimatorController>();
    Parser(*controller).Root(root);
    return controller;
}

std::shared_ptr<const AnimatorController> AnimatorController::Load(const std::filesystem::path& file) {
    return FromJson(LoadJsonFile(file));
}

}  // namespace tidepool::engine
