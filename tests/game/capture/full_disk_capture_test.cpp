// Screenshots held on a disk that fills up (the file size capped with
// RLIMIT_FSIZE, SIGXFSZ ignored as the game does): the game goes on, one
// warning for the whole run of lost captures, no partial picture or temporary
// file left under any name, and captures are written again once there is room.
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include "capture_fixture.h"

namespace gloam::testing {
namespace {

class FullDiskCapture : public CaptureTest {
protected:
    void HoldV(int frames) {
        KeyDown(Key::V);
        Frames(frames);
        KeyUp(Key::V);
        Frame();
        FinishBackgroundJobs();
    }
    static bool Cap(rlim_t bytes) {
        rlimit cap{bytes, RLIM_INFINITY};
        return ::setrlimit(RLIMIT_FSIZE, &cap) == 0;
    }

    // In a child, so the cap stays there; each failed check exits with its own code.
    int Child() {
        ::signal(SIGXFSZ, SIG_IGN);
        if (!Cap(4096)) return 10;  // less than one 64 x 32 picture (6157 bytes)
        HoldV(600);                 // ten seconds of captures
        if (device.renders != 600) return 11;
        if (Warnings("SCREENSHOT: capture lost") != 1) return 12;
        if (!Names(ShotsDir()).empty()) return 13;  // nothing partial, nothing temporary
        if (!Cap(RLIM_INFINITY)) return 14;
        HoldV(3);
        auto names = Names(ShotsDir());
        if (names.size() != 3) return 15;
        for (const std::string& n : names)
            if (Read(ShotsDir() + "/" + n).size() != 6157u) return 16;
        if (LogCount("SCREENSHOT: captures written again after 600 lost") != 1) return 17;
        if (!Cap(4096)) return 18;
        PressK();  // a new run of losses warns again
        if (Warnings("SCREENSHOT: capture lost") != 2) return 19;
        return Names(ShotsDir()).size() == 3 ? 0 : 20;
    }
};

TEST_F(FullDiskCapture, HeldCapturesWarnOnceLeaveNoPartialFileAndResumeWithRoom) {
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) _exit(Child());
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status)) << "signal " << (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
    EXPECT_EQ(WEXITSTATUS(status), 0) << "see the numbered checks in FullDiskCapture::Child";
}

}  // namespace
}  // namespace gloam::testing
