/*
 * Checks the helpers the SDKs are built on: redacted secrets, the JSON-lines journal, Base64, the
 * PNG encoder and the settings loader. Mostly each is fed small literal inputs and compared with
 * exact bytes or fields, including malformed input, which must give an empty or default result
 * instead of an exception. The journal and settings tests go through real files in a temporary
 * folder. They meet in one rule: without a data folder JournalPath is empty, and a journal with an
 * empty path is disabled.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "sdk/common/Base64.h"
#include "sdk/common/Journal.h"
#include "sdk/common/Png.h"
#include "sdk/common/SdkEnvironment.h"
#include "sdk/common/Secret.h"
#include "tests/sdk/SdkTestSupport.h"

namespace tidepool::sdk {
namespace {

TEST(Secret, RedactionNamesNoPartOfTheValueButTellsValuesApart) {
    const Secret token("abc123secret");
    EXPECT_EQ(token.Redacted().find("abc"), std::string::npos);
    EXPECT_EQ(token.Redacted().find("secret"), std::string::npos);
    EXPECT_EQ(token.Redacted(), Secret("abc123secret").Redacted());
    // One changed last character must change the redaction, while two secrets with equal text must
    // share it, so journals can be compared without showing values.
    EXPECT_NE(token.Redacted(), Secret("abc123secreu").Redacted());
    EXPECT_EQ(Secret().Redacted(), "<empty>");
}

TEST(Journal, WritesOneJsonObjectALineWithTimeAndCall) {
    testing::TempFolder folder;
    engine::World world;
    // Three frames of 1/60 s put the clock at 0.05 s, the "t" expected in the first record.
    world.RunFrames(3);
    const auto file = folder.Path() / "sdk" / "x.jsonl";
    {
        // The inner scope destroys the journal before its file is read back.
        Journal journal(file, world.Time());
        journal.Write("First", [] { return Journal::Fields{{"value", 1}}; });
        // The byte 0xff cannot occur in valid UTF-8, and the JSON library's default strict dump
        // throws on it. The space after it ends the hex escape.
        journal.Write("Second", [] { return Journal::Fields{{"text", std::string("bad \xff utf8")}}; });
        journal.Write("Third");
    }
    const auto lines = Journal::ReadLines(file);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0]["call"], "First");
    EXPECT_EQ(lines[0]["value"], 1);
    EXPECT_NEAR(lines[0]["t"].get<double>(), 3.0 / 60.0, 1e-9);
    EXPECT_EQ(lines[1]["call"], "Second");  // invalid text is replaced, never thrown
    // Sorted keys would put "call" before "t", so this also pins that fields keep the order in
    // which they were written.
    EXPECT_EQ(lines[0].begin().key(), "t");
    EXPECT_EQ(lines[2].size(), 2u);  // a call without fields is the time and the call alone

    // No folder: no file, no failure, and no record built (the game calls some stand-ins on every tap).
    Journal disabled({}, world.Time());
    EXPECT_FALSE(disabled.Enabled());
    bool built = false;
    // Fields come from a callable so that a disabled journal can skip building them; the flag
    // shows whether it ran.
    disabled.Write("Nothing", [&built] {
        built = true;
        return Journal::Fields::object();
    });
    disabled.Write("Nothing");
    EXPECT_FALSE(built);
}

TEST(Base64, RoundTripsEveryPaddingAndRejectsMalformedText) {
    // Lengths 0 to 6 cover each remainder modulo 3: "f" needs two padding signs, "fo" one and
    // "foo" none.
    for (const std::string text : {"", "f", "fo", "foo", "foob", "fooba", "foobar"}) {
        const std::vector<std::uint8_t> bytes(text.begin(), text.end());
        const auto encoded = Base64Encode(bytes);
        EXPECT_EQ(Base64Decode(encoded), bytes) << text;
    }
    EXPECT_EQ(Base64Encode({'f', 'o', 'o', 'b', 'a', 'r'}), "Zm9vYmFy");
    EXPECT_EQ(Base64Encode({'f'}), "Zg==");
    // In order: length not a multiple of four, too much padding, padding in the middle, a
    // character outside the alphabet, and padding at the front.
    for (const char* bad : {"Zg=", "Z===", "Zg==Zg==", "Zm9v!mFy", "=Zg="})
        EXPECT_FALSE(Base64Decode(bad)) << bad;
}

TEST(Png, EncodesAValidFileWithTopRowFirst) {
    // 2x2: bottom row red, top row blue.
    const std::vector<std::uint8_t> pixels{255, 0, 0, 255, 255, 0, 0, 255, 0, 0, 255, 255, 0, 0, 255, 255};
    // The input holds four bytes per pixel with the bottom row first, while PNG stores the top row
    // first, so the encoder has to flip the rows.
    const auto png = EncodePng(2, 2, pixels);
    ASSERT_TRUE(HasPngSignature(png));
    // Bytes 0 to 7 are the signature and 8 to 11 the chunk length, so the chunk type starts at 12.
    EXPECT_EQ(std::string(png.begin() + 12, png.begin() + 16), "IHDR");
    // Raw image data starts after the zlib header (2 bytes) and the stored block header (5 bytes) of IDAT.
    const size_t idat = 8 + 25;  // signature + IHDR chunk
    EXPECT_EQ(
        std::string(png.begin() + static_cast<long>(idat) + 4, png.begin() + static_cast<long>(idat) + 8),
        "IDAT");
    // The IDAT chunk starts at 33; 8 bytes of length and type and 7 bytes of headers put the first
    // row at 48. Its filter byte is there, then red at 49, green at 50 and blue at 51.
    const size_t firstRow = idat + 8 + 2 + 5;
    EXPECT_EQ(png[firstRow], 0);        // filter byte
    EXPECT_EQ(png[firstRow + 3], 255);  // blue of the top row
    // A 2x2 image needs 16 bytes, so three bytes are refused with an empty result.
    EXPECT_TRUE(EncodePng(2, 2, {1, 2, 3}).empty());
    // The last chunk has no data, so the file ends with its 4-byte type and a 4-byte checksum.
    EXPECT_EQ(std::string(png.end() - 8, png.end() - 4), "IEND");
}

TEST(SdkEnvironment, ReadsAPersonsSettingsFileAndKeepsDefaultsForBadFields) {
    testing::TempFolder folder;
    std::filesystem::create_directories(folder.Path() / "sdk");
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before Load reads it.
    std::ofstream(folder.Path() / "sdk" / "settings.json")
        << R"({"networkReachable": false, "ads": {"fillRate": 0.25, "seed": 9, "neverAnswers": "yes"},
              "consent": {"gdprApplicable": null}, "facebook": {"clientToken": "from-file"}})";
    // The capture has to exist before Load runs, or the warning about the bad field would be
    // missed.
    engine::LogCapture log;
    const auto environment = SdkEnvironment::Load(folder.Path());
    EXPECT_FALSE(environment.networkReachable);
    EXPECT_DOUBLE_EQ(environment.ads.fillRate, 0.25);
    EXPECT_EQ(environment.ads.seed, 9u);
    // The text "yes" is not a boolean, so this one field keeps its default while its neighbours
    // fillRate and seed are still taken from the file.
    EXPECT_FALSE(environment.ads.neverAnswers);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "ads.neverAnswers"));
    EXPECT_FALSE(environment.consent.gdprApplicable.has_value());
    EXPECT_EQ(environment.facebook.clientToken.Reveal(), "from-file");
    EXPECT_EQ(environment.JournalPath("ads"), folder.Path() / "sdk" / "ads.jsonl");
    EXPECT_TRUE(SdkEnvironment{}.JournalPath("ads").empty());
}

}  // namespace
}  // namespace tidepool::sdk
