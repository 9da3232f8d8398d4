// The log: runs of identical lines written once with their count, warnings
// apart, and the file in the data directory.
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

}  // namespace
}  // namespace gloam::testing
