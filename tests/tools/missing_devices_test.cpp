// The game on a machine without its devices: no sound device runs silent
// with one warning; no OpenGL ES 3 context ends with one clear line and
// status 1, never a signal.
#include <gmock/gmock.h>

#include <fstream>

#include "support/child_process.h"
#include "support/world_fixture.h"

namespace gloam::testing {
namespace {

// The game with `env` set, its data in `dir`.
Outcome RunGloam(const std::string& env, const std::string& args, const std::string& dir) {
    return RunCommand("env " + env + " " + GLOAM_GLOAM_EXE + " --data-dir " + dir + " " + args,
                      dir);
}

int Lines(const std::string& text, const std::string& part) {
    int n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
}

TEST(MissingDevices, NoSoundDeviceRunsSilentWithOneWarning) {
    TempDir dir;
    // An empty ALSA configuration has no default device, as on a machine with
    // no sound card: ALSA and OpenAL Soft would print their own lines.
    std::ofstream(dir.path() + "/alsa.conf") << "";
    const std::string envs[] = {
        "ALSOFT_DRIVERS=no-such-driver",
        "ALSOFT_DRIVERS=alsa ALSA_CONFIG_PATH=" + dir.path() + "/alsa.conf",
    };
    for (const std::string& env : envs) {
        Outcome r = RunGloam("SDL_VIDEODRIVER=offscreen " + env, "--frames 30", dir.path());
        ASSERT_EQ(r.status, 0) << env << "\n" << r.text;
        EXPECT_EQ(Lines(r.text, "no sound device"), 1) << env << "\n" << r.text;
        EXPECT_EQ(Lines(r.text, "warning:"), 1) << env << "\n" << r.text;
        EXPECT_EQ(Lines(r.text, "ALSA lib"), 0) << env << "\n" << r.text;
        EXPECT_EQ(Lines(r.text, "AL lib:"), 0) << env << "\n" << r.text;
    }
}

TEST(MissingDevices, NoOpenGlEs3ContextEndsWithOneClearLine) {
    struct Case {
        const char* args;
        const char* says;
    } cases[] = {
        {"--headless --frames 30", "gloam: no off-screen OpenGL ES 3 context"},
        {"--frames 30", "gloam: cannot open a window: no OpenGL ES 3 context"},
    };
    for (const Case& c : cases) {
        TempDir dir;
        // Mesa offers only OpenGL ES 2 under this override, as an old driver would.
        Outcome r = RunGloam(
            "SDL_VIDEODRIVER=offscreen ALSOFT_DRIVERS=null "
            "MESA_GLES_VERSION_OVERRIDE=2.0",
            c.args, dir.path());
        EXPECT_EQ(r.status, 1) << c.args << "\n" << r.text;
        EXPECT_EQ(Lines(r.text, c.says), 1) << c.args << "\n" << r.text;
        EXPECT_EQ(Lines(r.text, "ERROR: AddressSanitizer"), 0);
    }
}

}  // namespace
}  // namespace gloam::testing
