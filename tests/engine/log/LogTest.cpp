/*
 * Checks that a LogCapture records lines with their level and text, but only those logged during
 * its own lifetime.
 */
#include "engine/log/Log.h"

#include <gtest/gtest.h>

namespace tidepool::engine {
namespace {

TEST(Log, CaptureSeesLevelsAndTextOnlyWhileAlive) {
    {
        LogCapture capture;
        Log::Info("hello");
        Log::Error("No Levels Found!");
        EXPECT_TRUE(capture.Contains(LogLevel::Error, "No Levels"));
        EXPECT_FALSE(capture.Contains(LogLevel::Info, "No Levels"));
        EXPECT_EQ(capture.Count(LogLevel::Info), 1);
        // Captures may overlap: a new one does not take lines away from the older.
        LogCapture inner;
        Log::Warning("both");
        EXPECT_TRUE(capture.Contains("both"));
        EXPECT_TRUE(inner.Contains("both"));
    }
    LogCapture later;
    EXPECT_TRUE(later.Lines().empty());
}

}  // namespace
}  // namespace tidepool::engine
