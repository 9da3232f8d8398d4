// Services the menus and the pause panel use: sliders, mixers, keys, quitting
// and opening links.
#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "platform/app.h"
#include "platform/audio.h"
#include "platform/input.h"
#include "platform/level.h"
#include "platform/ui.h"
#include "support/world_fixture.h"

namespace gloam::testing {
namespace {

// Drives the platform services through the world fixture. Small scripts on objects record what
// they are told or what they read, and the tests compare those records afterwards. The link and
// scene tests put their own functions into the world in place of the real opener and scene loader.
// One link test uses the real opener instead; it changes the PATH and the standard error of the
// whole process and puts both back before it checks anything.
class ValueRecorder : public Script {
public:
    std::vector<float> values;
    void Changed(float v) { values.push_back(v); }
};

TEST_F(WorldTest, SliderLimitsItsValueAndRaisesValueChangedOnlyOnAChange) {
    GameObject& o = Make("Slider");
    Slider& s = o.Add<Slider>();
    auto& r = o.Add<ValueRecorder>();
    s.SetRange(-80, 20);
    s.AddValueHandler(r, &ValueRecorder::Changed);
    Frame();
    s.SetValue(-12.5f);
    s.SetValue(-12.5f);  // no change
    s.SetValue(50);      // limited to 20
    s.SetValue(30);      // still 20: no change
    s.SetValue(-500);
    // Five calls give three notifications, because a new value is compared after it has been
    // limited: 50 becomes 20, and 30 then becomes 20 again. The handler receives the limited
    // value.
    EXPECT_EQ(r.values, (std::vector<float>{-12.5f, 20, -80}));
    // The quiet setter changes the value without calling the handler, so the record stays at three
    // entries.
    s.SetValueQuiet(3);
    EXPECT_EQ(s.Value(), 3);
    EXPECT_EQ(r.values.size(), 3u);
}

TEST_F(WorldTest, MixerSetsOnlyExposedParameters) {
    Mixer m("Music");
    m.Expose("VolumeDefault", 0);
    EXPECT_TRUE(m.SetFloat("VolumeDefault", -6.5f));
    // Setting an unknown name must not create it: the read of the same name below still fails.
    EXPECT_FALSE(m.SetFloat("Other", 1));
    float v = 0;
    ASSERT_TRUE(m.GetFloat("VolumeDefault", v));
    EXPECT_EQ(v, -6.5f);
    EXPECT_FALSE(m.GetFloat("Other", v));
}

// Writes down what the keys read in each frame.
class KeyWatcher : public Script {
public:
    std::string seen;
    void OnFrame() override {
        // Every frame adds three marks and a space, so the text shows both the state and the frame
        // it belonged to.
        seen += KeyPressed(Key::Escape) ? 'p' : '-';
        seen += KeyHeld(Key::Escape) ? 'h' : '-';
        seen += KeyReleased(Key::Escape) ? 'r' : '-';
        seen += ' ';
    }
};

TEST_F(WorldTest, KeysArePressedHeldAndReleasedInTheirFrames) {
    auto& w = Make("Watcher").Add<KeyWatcher>();
    Frame();
    // Drops what the first frame wrote, so the record starts with the key press.
    w.seen.clear();
    KeyDown(Key::Escape);
    Frames(2);
    KeyUp(Key::Escape);
    Frames(2);
    // Pressed and held are both true in the first frame, then only held. In the release frame the
    // key no longer counts as held, and one frame later nothing is left.
    EXPECT_EQ(w.seen, "ph- -h- --r --- ");
}

TEST_F(WorldTest, QuitIsAskedOfTheApplication) {
    EXPECT_FALSE(world().quitRequested());
    // Quit returns to its caller and leaves a request in the world, so the test can go on and read
    // it.
    Quit();
    EXPECT_TRUE(world().quitRequested());
}

TEST_F(WorldTest, OnlyHttpAndHttpsLinksAreOpened) {
    std::vector<std::string> opened;
    // Stands in for the real opener, so no browser starts and the accepted links can be compared.
    world().linkOpener = [&](const std::string& url) {
        opened.push_back(url);
        return true;
    };
    // The scheme is matched in either case. Refused are other schemes, an address with nothing
    // after the slashes, characters such as a space, a line break or "$(", and a leading dash,
    // which a program could take for an option.
    const std::pair<const char*, bool> links[] = {
        {"https://example.org/full", true},
        {"http://example.org/", true},
        {"HTTPS://example.org/", true},
        {"ftp://example.org/", false},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"https://", false},
        {"https://example.org/a b", false},
        {"https://example.org/$(reboot)'", false},
        {"https://example.org/\nrm", false},
        {"-https://example.org/", false},
        {"", false},
    };
    int refused = 0;
    for (auto [url, ok] : links) {
        EXPECT_EQ(OpenLink(url), ok) << url;
        refused += !ok;
    }
    EXPECT_EQ(opened, (std::vector<std::string>{"https://example.org/full", "http://example.org/",
                                                "HTTPS://example.org/"}));
    // Each of the nine refused links warns once, the empty one included.
    EXPECT_EQ(Warnings("only http and https links are opened"), refused);
}

// A file that does not exist yet gives an empty string, so the polling below can start before
// anything is logged.
std::string FileText(const std::string& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The opener program (here one of ours, first on the PATH) and the browser it
// starts print what they like: it lands in our log file, never on the game's
// own standard error.
TEST_F(WorldTest, WhatTheLinkOpenerPrintsGoesIntoTheLogNotOntoOurStandardError) {
    TempDir bin;
    std::string opener = bin.path() + "/xdg-open";
    // The script writes one line to each output stream, so both have to be caught.
    std::ofstream(opener) << "#!/bin/sh\necho \"opener complains about $1\" >&2\n"
                             "echo \"opener says $1\"\n";
    // A file made by a stream is not executable, and the opener could not be started without this.
    std::filesystem::permissions(opener, std::filesystem::perms::owner_all);
    // Copied into a string, because setenv may invalidate the pointer that getenv returned.
    std::string oldPath = std::getenv("PATH") ? std::getenv("PATH") : "";
    setenv("PATH", (bin.path() + ":" + oldPath).c_str(), 1);
    world().linkOpener = nullptr;  // the real opener
    std::string errFile = bin.path() + "/stderr.txt";
    std::fflush(stderr);
    // Keeps the real standard error for later. Descriptor 2 then leads to errFile, and a started
    // program would inherit it, so anything that slips past the log shows up in that file.
    int saved = dup(2);
    int err = open(errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    dup2(err, 2);
    close(err);

    // The result is kept rather than asserted, since a failed ASSERT would return here and leave
    // descriptor 2 and the PATH changed.
    bool opened = OpenLink("https://example.org/store");
    std::string log = dataDir() + "/gloam.log";
    // Reads the log afresh on each call. The loop below asks up to 1000 times, 10 ms apart, so it
    // gives up after about ten seconds and stops as soon as both lines are there.
    auto both = [&] {
        std::string t = FileText(log);
        return t.find("opener says https://example.org/store") != std::string::npos &&
               t.find("opener complains about https://example.org/store") != std::string::npos;
    };
    // The opener runs on its own; wait for what it wrote.
    for (int i = 0; i < 1000 && !both(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));

    std::fflush(stderr);
    dup2(saved, 2);
    close(saved);
    setenv("PATH", oldPath.c_str(), 1);
    EXPECT_TRUE(opened);
    EXPECT_TRUE(both()) << FileText(log);
    EXPECT_EQ(FileText(errFile).find("opener"), std::string::npos) << FileText(errFile);
}

// Reads the build index when it is created.
class IndexReader : public Script {
public:
    // Static, so the test can read it without holding the object; it stays at -1 if OnCreate never
    // ran.
    static inline int seen = -1;
    void OnCreate() override { seen = ActiveScene().buildIndex; }
};

TEST_F(WorldTest, CreationDuringASceneBuildReadsTheNewBuildIndexAndAFailedLoadKeepsTheOld) {
    world().SetSceneSource([](World& w, int index) {
        // Refuses before anything is cleared, as a loader does that cannot find its scene.
        if (index == 9) return false;
        w.ClearScene();
        w.CreateObject("Reader").Add<IndexReader>();
        // OnCreate runs here, inside the loader, so the world has to set the new build index
        // before it calls the loader; set afterwards, the reader would see the old one.
        w.FlushPending();  // a loader that makes its objects ready at once
        return true;
    });
    ASSERT_TRUE(world().LoadNow(4));
    EXPECT_EQ(IndexReader::seen, 4);
    EXPECT_EQ(ActiveScene().buildIndex, 4);
    // The source refuses 9 during the next frame, and the index must read 4 again.
    LoadScene(9);
    Frame();
    EXPECT_EQ(ActiveScene().buildIndex, 4);
}

}  // namespace
}  // namespace gloam::testing
