// A long headless run keeps its memory bounded: off-screen frames never
// wait for a swap, so without a limit the driver queues every frame.
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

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
    rusage usage{};
    // The child's peak resident size (its VmHWM), as the kernel hands it to the parent.
    ASSERT_EQ(wait4(pid, &status, 0, &usage), pid);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_LT(usage.ru_maxrss, kPeakLimitKb) << "peak " << usage.ru_maxrss / 1024 << " MB";
}

}  // namespace
}  // namespace gloam::testing
