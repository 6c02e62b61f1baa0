/*
 * Checks how an answer text becomes a configuration and how its settings are looked up. Parse
 * gives either a shared, read-only configuration or a null pointer with the reason in the error
 * string. A lookup does not fail: it returns the caller's default, and the captured warnings tell
 * an absent key, which is silent, from a present key that does not fit. The last test covers the
 * derived ID and the round trip through the stored text.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/log/Log.h"
#include "sdk/remote_config/RemoteConfiguration.h"

namespace tidepool::sdk {
namespace {

// Uses EXPECT because ASSERT cannot be used in a function that returns a value. A failed parse is
// reported with the parser's reason, and the null pointer still goes back to the caller.
std::shared_ptr<const RemoteConfiguration> ParseOk(const std::string& text) {
    std::string error;
    auto config = RemoteConfiguration::Parse(text, error);
    EXPECT_TRUE(config) << error;
    return config;
}

TEST(RemoteConfiguration, TypedLookupsReadTheirTypeAndFallBackOnAnythingElse) {
    engine::LogCapture log;
    const auto config = ParseOk(R"({"assignmentId": "g7", "settings": {
        "Name": "blue", "Count": 12, "Big": 9000000000, "Ratio": 0.25, "Flag": true, "Text7": "7", "Half": 1.5,
        "Negative": -4}})");
    EXPECT_EQ(config->AssignmentId(), "g7");
    EXPECT_EQ(config->GetString("Name", "x"), "blue");
    EXPECT_EQ(config->GetInt("Count", -1), 12);
    EXPECT_EQ(config->GetInt("Negative", 0), -4);
    EXPECT_EQ(config->GetLong("Big", 0), 9000000000LL);
    EXPECT_FLOAT_EQ(config->GetFloat("Ratio", 0.f), 0.25f);
    // A whole number is accepted as a float without a warning, though the reverse is not: "Half"
    // is refused by GetInt below.
    EXPECT_FLOAT_EQ(config->GetFloat("Count", 0.f), 12.f);
    EXPECT_TRUE(config->GetBool("Flag", false));
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 0);

    // Absent: the default, silently.
    EXPECT_EQ(config->GetInt("Missing", 33), 33);
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 0);

    // Present with the wrong type or out of range: the default, with a line naming the key.
    EXPECT_EQ(config->GetInt("Text7", -1), -1);
    // 9000000000 is above 2147483647, the largest 32-bit int, so the default comes back instead of
    // a wrapped value. GetLong read the same key above.
    EXPECT_EQ(config->GetInt("Big", -1), -1);
    // 1.5 is refused, not cut down to 1.
    EXPECT_EQ(config->GetInt("Half", -1), -1);
    EXPECT_EQ(config->GetString("Count", "d"), "d");
    EXPECT_FALSE(config->GetBool("Name", false));
    EXPECT_FLOAT_EQ(config->GetFloat("Flag", 2.f), 2.f);
    // Six misfit lookups, six warnings: Text7, Big, Half, Count, Name and Flag.
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 6);
    EXPECT_TRUE(log.Contains("\"Text7\""));
}

TEST(RemoteConfiguration, MalformedAnswersAreRefusedWithAReason) {
    // The brackets balance, so this is valid JSON and must be refused for its depth. It is also an
    // array, so the expected reason shows that depth is reported ahead of "not a JSON object".
    const std::string deep = std::string(2000, '[') + std::string(2000, ']');
    // The value alone fills the limit, and the key and braces around it push the whole answer
    // over.
    const std::string huge =
        R"({"settings": {"X": ")" + std::string(RemoteConfiguration::kMaxAnswerBytes, 'a') + "\"}}";
    const struct {
        std::string answer;
        std::string reason;
    } cases[] = {
        {"this is not json", "not valid JSON"},
        {"", "not valid JSON"},
        {R"({"settings": {"A": 1})", "not valid JSON"},
        {"[1, 2]", "not a JSON object"},
        {R"({"assignmentId": "x"})", "no \"settings\" object"},
        {R"({"settings": "LevelOrder"})", "no \"settings\" object"},
        {R"({"assignmentId": 12, "settings": {}})", "\"assignmentId\" is not a string"},
        {R"({"assignmentId": ")" + std::string(200, 'x') + R"(", "settings": {}})",
         "\"assignmentId\" is longer"},
        {deep, "nested deeper"},
        {huge, "more than the"},
    };
    for (const auto& c : cases) {
        // Fresh for each case, so a reason cannot be left over from the case before.
        std::string error;
        // The printed answer is cut to 60 characters, because the oversized case would flood the
        // output.
        EXPECT_EQ(RemoteConfiguration::Parse(c.answer, error), nullptr) << c.answer.substr(0, 60);
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    }
}

TEST(RemoteConfiguration, SettingsOfUnsupportedTypesAreLeftOutAndTheIdIsDerivedWhenMissing) {
    engine::LogCapture log;
    const auto config =
        ParseOk(R"({"settings": {"Keep": 1, "List": [1, 2], "Obj": {"a": 1}, "Nothing": null}})");
    EXPECT_TRUE(config->HasKey("Keep"));
    EXPECT_FALSE(config->HasKey("List"));
    EXPECT_FALSE(config->HasKey("Obj"));
    EXPECT_FALSE(config->HasKey("Nothing"));
    // One warning each for the list, the object and the null.
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 3);

    // A fetched configuration always has an ID, the same one for the same settings.
    EXPECT_FALSE(config->AssignmentId().empty());
    // The first configuration was parsed with three more settings that were left out, yet the IDs
    // match: the ID depends on the settings that were kept, not on the raw text.
    EXPECT_EQ(ParseOk(R"({"settings": {"Keep": 1}})")->AssignmentId(), config->AssignmentId());
    EXPECT_NE(ParseOk(R"({"settings": {"Keep": 2}})")->AssignmentId(), config->AssignmentId());

    // The stored form reads back to the same configuration.
    const auto again = ParseOk(config->ToAnswer());
    // The ID was derived, not given, so the stored form has to lead back to the same one.
    EXPECT_EQ(again->AssignmentId(), config->AssignmentId());
    EXPECT_EQ(again->Keys(), config->Keys());

    // The configuration of a device that never fetched.
    EXPECT_TRUE(RemoteConfiguration().AssignmentId().empty());
}

}  // namespace
}  // namespace tidepool::sdk
