/*
 * Checks reading JSON through field objects that remember where they sit, so a failure can name
 * both the file and the field. Good input is parsed from inline text under a made-up file name and
 * read through typed accessors. Bad input is run through ErrorOf, which turns the thrown
 * AssetError into text that is searched for the expected path and reason.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "engine/assets/JsonField.h"

namespace tidepool::engine {
namespace {

// Runs f and returns the message of the AssetError it throws. A run without one gives a fixed
// text, so the search for the expected message fails and the output shows why. Other exception
// types pass through to the test.
std::string ErrorOf(const std::function<void()>& f) {
    try {
        f();
    } catch (const AssetError& e) {
        return e.what();
    }
    return "(no error)";
}

TEST(JsonField, TypedReadsAndDefaults) {
    JsonField root = ParseJson(R"({"speed": 2.5, "count": 3, "name": "shark", "on": true,
                                   "pos": [1, 2, 3], "at": {"x": 4, "y": 5, "z": 6},
                                   "tint": "#FF000080", "list": ["a", "b"]})",
                               "layout.json");
    EXPECT_FLOAT_EQ(root["speed"].AsFloat(), 2.5f);
    EXPECT_EQ(root["count"].AsInt(), 3);
    EXPECT_EQ(root["name"].AsString(), "shark");
    EXPECT_TRUE(root["on"].AsBool());
    // A vector may be written as an array or as an object with x, y and z.
    EXPECT_EQ(root["pos"].AsVector3(), (Vector3{1, 2, 3}));
    EXPECT_EQ(root["at"].AsVector3(), (Vector3{4, 5, 6}));
    EXPECT_FLOAT_EQ(root["tint"].AsColor().r, 1.f);
    // The last two hex digits are alpha: 0x80 is 128, and 128 / 255 is about 0.502.
    EXPECT_NEAR(root["tint"].AsColor().a, 128.f / 255.f, 1e-6f);
    EXPECT_EQ(root["list"].AsStringList(), (std::vector<std::string>{"a", "b"}));
    // The default stands in for a missing key only; a key that is present but has the wrong type
    // throws, as the GetFloat case below shows.
    EXPECT_EQ(root.GetInt("missing", 7), 7);
    EXPECT_FLOAT_EQ(root.GetPositiveFloat("speed", 1.f), 2.5f);
    EXPECT_FLOAT_EQ(root.GetPositiveFloat("missing", 4.f), 4.f);
    EXPECT_FALSE(root.Optional("missing").has_value());
}

TEST(JsonField, ErrorsNameTheFileAndTheField) {
    JsonField root = ParseJson(R"({"states": [{"length": "long"}, {"events": [{"time": 1}]}]})", "hand.json");
    // Each case: a bad read and the text its error must carry.
    const std::pair<std::function<void()>, std::string> cases[] = {
        {[&] { root["states"].At(0)["length"].AsFloat(); }, "hand.json: states[0].length: expected a number, got a string"},
        {[&] { root["states"].At(1)["events"].At(0)["key"]; }, "hand.json: states[1].events[0].key: missing"},
        {[&] { root["states"].At(5); }, "hand.json: states[5]: missing"},
        {[&] { root["states"].AsInt(); }, "hand.json: states: expected a whole number, got an array"},
        {[&] { root.GetFloat("states", 1.f); }, "hand.json: states: expected a number"},
        {[] { ParseJson(R"({"size": 0})", "look.json").GetPositiveFloat("size", 1.f); },
         "look.json: size: must be more than 0"},
        {[] { ParseJson(R"({"size": -2})", "look.json").GetPositiveFloat("size", 1.f); },
         "look.json: size: must be more than 0"},
    };
    for (const auto& [read, expected] : cases) {
        // A substring search, so a case may give just part of the message, as the GetFloat one
        // does.
        EXPECT_NE(ErrorOf(read).find(expected), std::string::npos) << ErrorOf(read);
    }
    EXPECT_NE(ErrorOf([] { ParseJson("{oops", "broken.json"); }).find("broken.json: not valid JSON"), std::string::npos);
    // 1e400 is beyond a double, so parsing itself fails and there is no field to name.
    EXPECT_NE(ErrorOf([] { ParseJson(R"({"length": 1e400})", "huge.json"); }).find("huge.json: not valid JSON"),
              std::string::npos);
    EXPECT_NE(ErrorOf([] { LoadJsonFile("/nonexistent/x.json"); }).find("/nonexistent/x.json: cannot be opened"),
              std::string::npos);
}

TEST(JsonField, NumbersPastTheTargetTypeAreErrorsNotOtherValues) {
    // 1e39 fits a double but not a float, whose limit is about 3.4028e38. The values big and low
    // lie one step outside the 32-bit int range, while edge and near are just inside their limits.
    JsonField root = ParseJson(R"({"far": 1e39, "huge": 18446744073709551615, "big": 2147483648, "low": -2147483649,
                                   "edge": 2147483647, "near": 3.4e38})",
                               "n.json");
    EXPECT_NE(ErrorOf([&] { root["far"].AsFloat(); }).find("n.json: far: number out of range"), std::string::npos);
    for (const char* key : {"huge", "big", "low"})
        EXPECT_NE(ErrorOf([&] { root[key].AsInt(); }).find(std::string("n.json: ") + key + ": number out of range"),
                  std::string::npos)
            << key;
    EXPECT_EQ(root["edge"].AsInt(), 2147483647);
    EXPECT_FLOAT_EQ(root["near"].AsFloat(), 3.4e38f);
}

}  // namespace
}  // namespace tidepool::engine
