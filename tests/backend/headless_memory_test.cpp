// A long headless run keeps its memory bounded: off-screen frames never
// wait for a swap, so without a limit the driver queues every frame.
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>

#include <fstream>
#include <string>
#include <vector>

#include "support/world_fixture.h"

extern char** environ;

namespace gloam::testing {
namespace {

constexpr long kPeakLimitKb = 200 * 1024;

TEST(HeadlessRun, TwoThousandFourHundredFramesStayUnder200Mb) {
    TempDir data;
    std::vector<std::string> args{GLOAM_GLOAM_EXE, "--headless", "--frames",
                                  "2400",          "--data-dir", data.path()};
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    ASSERT_EQ(posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ), 0);
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    // The game's own peak (its VmHWM): the kernel's count handed to a parent at
    // exit also holds the parent's memory at the moment of the spawn.
    std::ifstream log(data.path() + "/gloam.log");
    std::string line;
    long mb = -1;
    const std::string mark = "APP: peak resident memory ";
    while (std::getline(log, line))
        if (auto at = line.find(mark); at != std::string::npos)
            mb = std::strtol(line.c_str() + at + mark.size(), nullptr, 10);
    ASSERT_GE(mb, 0) << "the game logged no peak";
    EXPECT_LT(mb * 1024, kPeakLimitKb) << "peak " << mb << " MB";
}

}  // namespace
}  // namespace gloam::testing
