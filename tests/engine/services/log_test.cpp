// The log: runs of identical lines written once with their count, warnings
// apart, a script's per-frame lines kept off the terminal, and the file in
// the data directory.
#include <fstream>
#include <sstream>

#include "platform/files.h"
#include "support/world_fixture.h"

namespace gloam::testing {
namespace {

class LogTest : public WorldTest {};

TEST_F(LogTest, RepeatedLinesAreWrittenOnceWithTheirCount) {
    for (int i = 0; i < 500; ++i) Log("0");  // a count written every frame
    Log("1");
    LogWarning("careful");
    log().Flush();
    std::ifstream f(dataDir() + "/gloam.log");
    std::stringstream ss;
    ss << f.rdbuf();
    EXPECT_EQ(ss.str(), "0\n(previous line repeated 499 more times)\n1\nwarning: careful\n");
    EXPECT_EQ(LogCount("0"), 500);
    EXPECT_EQ(Warnings("careful"), 1);
}

TEST_F(LogTest, AScriptsPerFrameLinesGoToTheFileButNeverTheTerminal) {
    log().SetEcho(true);
    ::testing::internal::CaptureStderr();
    for (int i = 0; i < 3; ++i) {
        LogDebug("0");  // an eye count, every frame
        Log("frame");   // something between, so that no run folds them
    }
    log().Flush();
    std::string terminal = ::testing::internal::GetCapturedStderr();
    log().SetEcho(false);
    std::ifstream f(dataDir() + "/gloam.log");
    std::stringstream ss;
    ss << f.rdbuf();
    EXPECT_EQ(terminal, "frame\nframe\nframe\n");
    EXPECT_EQ(ss.str(), "0\nframe\n0\nframe\n0\nframe\n");
    EXPECT_EQ(LogCount("0"), 3);
}

}  // namespace
}  // namespace gloam::testing
