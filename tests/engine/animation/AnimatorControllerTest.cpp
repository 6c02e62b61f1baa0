/*
 * Feeds JSON text to the loader of animator controllers and checks what it refuses and what it
 * builds. Bad documents go through LoadError, which turns the thrown AssetError into text, and a
 * table compares that text with the path of the field at fault. A valid document then shows the
 * defaults, indices and order in the built controller. The last tests sample a track directly and
 * ask the library for a real file, which needs example_popup among the animators.
 */
#include "engine/animation/AnimatorController.h"

#include <gtest/gtest.h>

#include "engine/animation/AnimationSystem.h"
#include "engine/assets/AssetError.h"
#include "engine/core/World.h"

namespace tidepool::engine {
namespace {

// No file is read: the second argument is only the name that errors report, and the table below
// expects it in front of each message.
std::shared_ptr<const AnimatorController> Parse(const std::string& json) {
    return AnimatorController::FromJson(ParseJson(json, "animators/bad.json"));
}

// Catches AssetError alone; another exception type escapes and fails the test by itself. A
// document that loads gives a text without the file name, so the search for an expected error
// fails on it too.
std::string LoadError(const std::string& json) {
    try {
        Parse(json);
    } catch (const AssetError& e) {
        return e.what();
    }
    return "(loaded without an error)";
}

// A valid layer around the states and transitions under test.
std::string WithParameters(const std::string& states, const std::string& transitions = "[]") {
    // Holds one parameter of each type, so a case can name one of the wrong type, such as On where
    // a float or a trigger is needed. Both arguments are raw JSON pasted in as they are. The layer
    // has no name, so errors call it 'Base Layer'.
    return R"({"parameters": [{"name": "Go", "type": "trigger"}, {"name": "Speed", "type": "float"},
                              {"name": "Count", "type": "int"}, {"name": "On", "type": "bool"}],
               "layers": [{"states": )" +
           states + R"(, "transitions": )" + transitions + "}]}";
}
// Two valid states, so that in the cases using them only the transition can be at fault.
const std::string kTwoStates = R"([{"name": "A", "length": 1}, {"name": "B", "length": 1}])";

TEST(AnimatorController, BadDocumentsNameTheFileAndTheField) {
    struct Case {
        std::string json;
        // May be just the beginning of a message, as in "'*' stands for".
        std::string expected;  // after "animators/bad.json: "
    };
    // Some documents have two faults and so fix the order of the checks. A bad parameter next to
    // an empty layers list must be reported as the parameter, so parameters are read before
    // layers; the track with property 'color' and no keys must be reported for its property first.
    const Case cases[] = {
        {R"({"parameters": []})", "layers: missing"},
        {R"({"layers": []})", "layers: needs at least one layer"},
        {R"({"layers": [{"states": []}]})", "layers[0].states: needs at least one state"},
        {R"({"layers": [{"states": [{"name": "A", "length": 1}]}], "extra": 1})", "extra: unknown field"},
        {R"({"layers": [{"states": [{"name": "A", "length": 1, "lopp": true}]}]})",
         "layers[0].states[0].lopp: unknown field"},
        {R"({"layers": [{"states": [{"name": "A", "length": 0}]}]})",
         "layers[0].states[0].length: must be more than 0"},
        {R"({"layers": [{"states": [{"name": "A", "length": "1"}]}]})",
         "layers[0].states[0].length: expected a number, got a string"},
        {R"({"layers": [{"states": [{"name": "A"}]}]})", "layers[0].states[0].length: missing"},
        {R"({"layers": [{"states": [{"name": "", "length": 1}]}]})",
         "layers[0].states[0].name: must not be empty"},
        {R"({"layers": [{"states": [{"name": "*", "length": 1}]}]})",
         "layers[0].states[0].name: '*' stands for"},
        {R"({"layers": [{"states": [{"name": "A", "length": 1}, {"name": "A", "length": 2}]}]})",
         "layers[0].states[1].name: 'A' is already a state"},
        {R"({"layers": [{"defaultState": "Z", "states": [{"name": "A", "length": 1}]}]})",
         "layers[0].defaultState: no state named 'Z'"},
        {R"({"parameters": [{"name": "P", "type": "string"}], "layers": [{"states": [{"name": "A", "length": 1}]}]})",
         "parameters[0].type: 'string' is not a parameter type"},
        {R"({"parameters": [{"name": "P", "type": "int", "default": 1.5}], "layers": []})",
         "parameters[0].default: expected a whole number"},
        {R"({"parameters": [{"name": "P", "type": "trigger", "default": false}], "layers": []})",
         "parameters[0].default: a trigger starts unset"},
        {R"({"parameters": [{"name": "P", "type": "bool"}, {"name": "P", "type": "int"}], "layers": []})",
         "parameters[1].name: 'P' is already a parameter"},
        {WithParameters(R"([{"name": "A", "length": 1, "speedParameter": "Nope"}])"),
         "layers[0].states[0].speedParameter: no parameter named 'Nope'"},
        {WithParameters(R"([{"name": "A", "length": 1, "speedParameter": "On"}])"),
         "layers[0].states[0].speedParameter: 'On' is a bool parameter; expected a float"},
        {WithParameters(R"([{"name": "A", "length": 1, "events": [{"time": 1.5, "handler": "H"}]}])"),
         "layers[0].states[0].events[0].time: must be within the state's length"},
        {WithParameters(R"([{"name": "A", "length": 1, "events": [{"time": 0.5}]}])"),
         "layers[0].states[0].events[0].handler: missing"},
        {WithParameters(R"([{"name": "A", "length": 1, "tracks": [{"property": "color", "keys": []}]}])"),
         "layers[0].states[0].tracks[0].property: 'color' is not animatable"},
        {WithParameters(
             R"([{"name": "A", "length": 1, "tracks": [{"property": "localScale", "keys": []}]}])"),
         "layers[0].states[0].tracks[0].keys: needs at least one key"},
        {WithParameters(R"([{"name": "A", "length": 1, "tracks": [{"property": "localScale",
                             "keys": [{"time": 0.5, "value": [1, 1, 1]}, {"time": 0.2, "value": [1, 1, 1]}]}]}])"),
         "layers[0].states[0].tracks[0].keys[1].time: keys must be in time order"},
        {WithParameters(R"([{"name": "A", "length": 1, "tracks": [{"property": "localScale",
                             "keys": [{"time": 0, "value": [1, 1]}]}]}])"),
         "layers[0].states[0].tracks[0].keys[0].value: expected [x, y, z]"},
        {WithParameters(kTwoStates, R"([{"from": "A", "to": "C", "trigger": "Go"}])"),
         "layers[0].transitions[0].to: no state named 'C' in layer 'Base Layer'"},
        {WithParameters(kTwoStates, R"([{"from": "X", "to": "B", "trigger": "Go"}])"),
         "layers[0].transitions[0].from: no state named 'X'"},
        {WithParameters(kTwoStates, R"([{"from": "A", "to": "B", "trigger": "On"}])"),
         "layers[0].transitions[0].trigger: 'On' is a bool parameter; expected a trigger"},
        {WithParameters(kTwoStates, R"([{"from": "A", "to": "B"}])"),
         "layers[0].transitions[0]: needs a trigger, a condition or an exit time"},
        {WithParameters(kTwoStates, R"([{"from": "A", "to": "B", "exitTime": -1}])"),
         "layers[0].transitions[0].exitTime: must not be negative"},
        {WithParameters(kTwoStates,
                        R"([{"from": "A", "to": "B", "trigger": "Go", "canTransitionToSelf": false}])"),
         "layers[0].transitions[0].canTransitionToSelf: applies only to transitions from any state"},
        {WithParameters(kTwoStates, R"([{"from": "A", "to": "B", "conditions": [{"parameter": "Speed"}]}])"),
         "layers[0].transitions[0].conditions[0].mode: missing"},
        {WithParameters(
             kTwoStates,
             R"([{"from": "A", "to": "B", "conditions": [{"parameter": "Speed", "mode": "equals", "value": 1}]}])"),
         "layers[0].transitions[0].conditions[0].mode: 'equals' does not test a float"},
        {WithParameters(
             kTwoStates,
             R"([{"from": "A", "to": "B", "conditions": [{"parameter": "Count", "mode": "greater"}]}])"),
         "layers[0].transitions[0].conditions[0].value: missing"},
        {WithParameters(
             kTwoStates,
             R"([{"from": "A", "to": "B", "conditions": [{"parameter": "On", "mode": "if", "value": 1}]}])"),
         "layers[0].transitions[0].conditions[0].value: a bool condition compares with no value"},
        {WithParameters(kTwoStates,
                        R"([{"from": "A", "to": "B", "conditions": [{"parameter": "Missing"}]}])"),
         "layers[0].transitions[0].conditions[0].parameter: no parameter named 'Missing'"},
    };
    // Searches for the text instead of comparing the whole message, so words may stand before the
    // file name and after the expected part.
    for (const Case& c : cases)
        EXPECT_NE(LoadError(c.json).find("animators/bad.json: " + c.expected), std::string::npos)
            << "document: " << c.json << "\n  error: " << LoadError(c.json) << "\n  expected: " << c.expected;
}

TEST(AnimatorController, ReadsDefaultsAndOrdersWhatTheRuntimeWalks) {
    // Leaves out what has a default: the first layer's name, the speed and loop of A, the key of
    // one event and the default state of the second layer. The events of B are written latest
    // first, and the default state of the first layer is its second one.
    const auto controller = Parse(R"({
        "parameters": [{"name": "Direction", "type": "float", "default": -1}, {"name": "Go", "type": "trigger"},
                       {"name": "Lives", "type": "int", "default": 3}, {"name": "Visible", "type": "bool", "default": true}],
        "layers": [
          {"defaultState": "B", "states": [
             {"name": "A", "length": 2, "tracks": [{"property": "localPosition", "keys": [{"time": 0, "value": [0, 0, 0]}]},
                                                   {"path": "Arm", "property": "localScale", "keys": [{"time": 0, "value": [1, 1, 1]}]}]},
             {"name": "B", "length": 1, "speed": 2, "loop": true, "speedParameter": "Direction",
              "tracks": [{"path": "Arm", "property": "localEulerAngles", "keys": [{"time": 0, "value": [0, 0, 0]}]}],
              "events": [{"time": 0.75, "handler": "Late"}, {"time": 0.25, "handler": "Early", "key": "k"}]}],
           "transitions": [{"from": "A", "to": "B", "trigger": "Go"}, {"from": "*", "to": "A", "exitTime": 1.5, "offset": 0.25}]},
          {"name": "Face", "states": [{"name": "Blink", "length": 0.1}]}]})");
    const auto& p = controller->Parameters();
    ASSERT_EQ(p.size(), 4u);
    EXPECT_EQ(p[0].type, AnimatorParameterType::Float);
    EXPECT_FLOAT_EQ(p[0].defaultFloat, -1.f);
    EXPECT_EQ(p[1].type, AnimatorParameterType::Trigger);
    EXPECT_EQ(p[2].defaultInt, 3);
    EXPECT_TRUE(p[3].defaultBool);
    // Parameters are looked up by the hash of their name, and the result is their position in the
    // document: Lives is third, so 2.
    EXPECT_EQ(controller->FindParameter(AnimatorHash("Lives")), 2);

    ASSERT_EQ(controller->Layers().size(), 2u);
    const AnimatorLayer& base = controller->Layers()[0];
    EXPECT_EQ(base.name, "Base Layer");
    // The name "B" has become an index into states, here the second.
    EXPECT_EQ(base.defaultState, 1);
    const AnimatorState& a = base.states[0];
    EXPECT_FLOAT_EQ(a.speed, 1.f);
    EXPECT_FALSE(a.loop);
    // -1 means that no parameter scales the speed. It cannot be 0, which is a real index: that of
    // Direction, used by B below.
    EXPECT_EQ(a.speedParameter, -1);
    const AnimatorState& b = base.states[1];
    EXPECT_TRUE(b.loop);
    EXPECT_EQ(b.speedParameter, 0);
    ASSERT_EQ(b.events.size(), 2u);
    EXPECT_EQ(b.events[0].handler, "Early");  // sorted by time
    EXPECT_EQ(b.events[0].key, "k");
    EXPECT_EQ(b.events[1].key, "");
    // One binding per distinct path, shared by the tracks that animate it.
    EXPECT_EQ(controller->BindingPaths(), (std::vector<std::string>{"", "Arm"}));
    // binding is an index into BindingPaths: 0 is the empty path of the track without one, 1 is
    // "Arm". The Arm tracks of A and B share it although they belong to different states and
    // animate different properties.
    EXPECT_EQ(a.tracks[1].binding, 1);
    EXPECT_EQ(b.tracks[0].binding, 1);

    // A holds only the transition written from "A". The one from "*" also ends in A but is kept on
    // the layer, in anyStateTransitions.
    ASSERT_EQ(a.transitions.size(), 1u);
    EXPECT_EQ(a.transitions[0].to, 1);
    // The trigger has become an ordinary condition on parameter 1, Go. A missing exitTime stays an
    // empty optional, so it cannot be mistaken for an exit at time 0.
    ASSERT_EQ(a.transitions[0].conditions.size(), 1u);
    EXPECT_EQ(a.transitions[0].conditions[0].parameter, 1);
    EXPECT_FALSE(a.transitions[0].exitTime.has_value());
    ASSERT_EQ(base.anyStateTransitions.size(), 1u);
    EXPECT_FLOAT_EQ(*base.anyStateTransitions[0].exitTime, 1.5f);
    EXPECT_FLOAT_EQ(base.anyStateTransitions[0].offset, 0.25f);
    EXPECT_EQ(controller->FindLayer("Face"), 1);
    // With no defaultState given, a layer starts in its first state.
    EXPECT_EQ(controller->Layers()[1].defaultState, 0);
}

TEST(AnimatorController, TrackSamplesLinearlyAndHoldsTheEnds) {
    AnimationTrack track;
    // Two keys share the time 1.5, which the loader's time order must allow for as well if a file
    // is to hold such a step.
    track.keys = {{0.5f, {0, 0, 0}}, {1.5f, {2, 4, 0}}, {1.5f, {9, 9, 9}}, {2.f, {9, 9, 10}}};
    EXPECT_EQ(track.Sample(0.f), Vector3(0, 0, 0));
    // 1.0 is halfway from 0.5 to 1.5, so the result is half of (2, 4, 0). Before the first key and
    // after the last, the value of that key is held.
    EXPECT_EQ(track.Sample(1.f), Vector3(1, 2, 0));
    // Uses the second key at 1.5 as its start: 1.75 is halfway to 2, so z is 9.5.
    EXPECT_EQ(track.Sample(1.75f), Vector3(9, 9, 9.5f));  // two keys at one time make a step
    EXPECT_EQ(track.Sample(5.f), Vector3(9, 9, 10));
}

TEST(AnimatorControllerLibrary, ParsesEachFileOncePerWorldAndNamesAMissingOne) {
    World world;
    AnimatorControllerLibrary& library = world.System<AnimationSystem>().Controllers();
    const auto first = library.Get("example_popup");
    // Compares the pointers, not the contents: the second call must hand out the object already
    // parsed, and the count stays at one.
    EXPECT_EQ(library.Get("example_popup"), first);
    EXPECT_EQ(library.Count(), 1u);
    EXPECT_NE(first->Source().find("animators/example_popup.json"), std::string::npos);

    World other;
    // A second world has its own library and parses the file again. first keeps the earlier
    // controller alive, so the new one cannot end up at the same address.
    EXPECT_NE(other.System<AnimationSystem>().Controllers().Get("example_popup"), first);

    try {
        library.Get("no_such_controller");
        // Reached only if Get returns, so a missing file that gave back null would fail here.
        FAIL() << "a missing file must throw";
    } catch (const AssetError& e) {
        EXPECT_NE(std::string(e.what()).find("animators/no_such_controller.json"), std::string::npos)
            << e.what();
    }
    // The failed request leaves no entry behind; only example_popup is counted.
    EXPECT_EQ(library.Count(), 1u);
}

}  // namespace
}  // namespace tidepool::engine
