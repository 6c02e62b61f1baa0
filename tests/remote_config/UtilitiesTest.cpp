/*
 * Checks the list parsers and directory helpers of Utilities against literal inputs. The parsers
 * are judged on two things together, the returned values and the exceptions they log, so a bad
 * piece must leave a zero or false in its place and a log entry behind. The directory tests work
 * on the real file system inside a temporary folder and look at what exists afterwards.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "engine/log/Log.h"
#include "remote_config/Utilities.h"
#include "tests/engine/storage/TempFolder.h"

namespace tidepool::remote_config {
namespace {

using Strings = std::vector<std::string>;

TEST(Utilities, StringListsLoseTheirQuotesAndKeepEmptyEntries) {
    // The separator is the three characters quote, comma, quote. Outer quotes go before the split:
    // "A","," becomes A",", and then splits into A and a lone comma.
    ASSERT_EQ(Utilities::STRINGSEPERATOR, Strings{"\",\""});
    const struct {
        const char* text;
        Strings items;
    } cases[] = {
        {R"("Ea","Ka")", {"Ea", "Ka"}},
        {R"("Ea")", {"Ea"}},
        {"Ea", {"Ea"}},
        {R"(""""Ea","Ka"")", {"Ea", "Ka"}},  // every leading and trailing quote goes
        {R"("A","","B")", {"A", "", "B"}},
        {R"("A",",")", {"A", ","}},
        {R"("A", "B")", {R"(A", "B)"}},  // a blank after the comma is not the separator
        {R"(A,B)", {"A,B"}},
        {"", {""}},
        {R"("")", {""}},
    };
    for (const auto& c : cases) EXPECT_EQ(Utilities::CSVToStringArray(c.text), c.items) << c.text;
}

TEST(Utilities, NumberListsReadEveryPieceAndZeroTheBadOnes) {
    engine::LogCapture log;
    EXPECT_EQ(Utilities::CSVToIntegerArray("3,1,15,30"), (std::vector<int>{3, 1, 15, 30}));
    EXPECT_EQ(log.Count(engine::LogLevel::Exception), 0);

    // The bad piece keeps its slot, so later numbers do not shift to another index.
    EXPECT_EQ(Utilities::CSVToIntegerArray("3,x,30"), (std::vector<int>{3, 0, 30}));
    EXPECT_EQ(log.Count(engine::LogLevel::Exception), 1);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Exception,
                             "[CSVToIntegerArray] Comma Separated Values are not in a valid format!"));

    // Counts add up within one capture, so each group starts from zero.
    log.Clear();
    // Blanks and a plus sign are accepted. The empty piece, the fraction, the overflow and the hex
    // form give the four logged zeros.
    EXPECT_EQ(Utilities::CSVToIntegerArray(" 4 ,+5,-6,,1.5,99999999999,0x10"),
              (std::vector<int>{4, 5, -6, 0, 0, 0, 0}));
    EXPECT_EQ(log.Count(engine::LogLevel::Exception), 4);
    // Empty text still counts as one piece, hence one zero and not an empty list.
    EXPECT_EQ(Utilities::CSVToIntegerArray(""), std::vector<int>{0});

    log.Clear();
    // 1e99 is too large for a float and counts as bad, like nan and inf.
    EXPECT_EQ(Utilities::CSVToFloatArray("0.5,-2,1e3,nan,inf,abc,1e99"),
              (std::vector<float>{0.5f, -2.f, 1000.f, 0, 0, 0, 0}));
    EXPECT_EQ(log.Count(engine::LogLevel::Exception), 4);
    EXPECT_TRUE(log.Contains("[CSVToFloatArray]"));

    log.Clear();
    EXPECT_EQ(Utilities::CSVToBoolArray("True,false,TRUE, fAlSe ,1,yes"),
              (std::vector<bool>{true, false, true, false, false, false}));
    EXPECT_EQ(log.Count(engine::LogLevel::Exception), 2);
    EXPECT_TRUE(log.Contains("[CSVToBoolArray]"));

    log.Clear();
    // The first value needs more than 32 bits; the last exceeds 64.
    EXPECT_EQ(Utilities::CSVToLongArray("9000000000,-1,99999999999999999999"),
              (std::vector<std::int64_t>{9000000000LL, -1, 0}));
    EXPECT_EQ(log.Count(engine::LogLevel::Exception), 1);
    EXPECT_TRUE(log.Contains("[CSVToLongArray]"));
}

TEST(Utilities, CreatesTheDirectoriesOfAPath) {
    engine::test::TempFolder folder;
    const std::string root = folder.Path().string();
    EXPECT_TRUE(Utilities::CreatePathDirectories(root + "/a/b//c"));
    EXPECT_TRUE(std::filesystem::is_directory(folder.Path() / "a/b/c"));
    EXPECT_TRUE(Utilities::CreatePathDirectories(root + "/a/b"));  // existing ones are fine

    // The last component is taken as the file name and is not created.
    EXPECT_TRUE(Utilities::CreatePathDirectoriesOfFilePath(root + "/x/y/file.json"));
    EXPECT_TRUE(std::filesystem::is_directory(folder.Path() / "x/y"));
    EXPECT_FALSE(std::filesystem::exists(folder.Path() / "x/y/file.json"));

    // A relative path is made under the current directory, not under the file system's root.
    const auto previous = std::filesystem::current_path();
    // The current directory belongs to the whole process, so it is restored before the result is
    // checked through the folder's own path.
    std::filesystem::current_path(folder.Path());
    EXPECT_TRUE(Utilities::CreatePathDirectories("rel/one"));
    std::filesystem::current_path(previous);
    EXPECT_TRUE(std::filesystem::is_directory(folder.Path() / "rel/one"));

    // A file in the way is reported, not thrown.
    engine::LogCapture log;
    // The temporary stream closes at the end of the statement, so the file exists before the next
    // call.
    std::ofstream(folder.Path() / "plain") << "x";
    EXPECT_FALSE(Utilities::CreatePathDirectories(root + "/plain/sub"));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "cannot create the directory"));
}

}  // namespace
}  // namespace tidepool::remote_config
