// Screenshots: keys, numbering, file contents, render target lifetime,
// never overwriting, and failures that lose only the capture.
#include <gmock/gmock.h>

#include <filesystem>

#include "capture_fixture.h"
#include "platform/registry.h"

namespace gloam::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using Format = game::ScreenShot::Format;

// The press comes from PressK, which taps the key and waits for the writers; the three further
// frames show that one press does not repeat. The logged size is 64 * 32 * 3 = 6144 pixel bytes,
// without the PPM header, and the render count shows that no frame outside the capture reached the
// device.
TEST_F(CaptureTest, KeyKOnceWritesOneFile) {
    PressK();
    Frames(3);
    FinishBackgroundJobs();
    EXPECT_THAT(Names(ShotsDir()), ElementsAre("screen_64x32_0.ppm"));
    EXPECT_EQ(LogCount("Wrote screenshot " + ShotsDir() + "/screen_64x32_0.ppm of size 6144"), 1);
    EXPECT_EQ(device.renders, 1);
}

// V captures on each frame it is held, unlike K. The two frames after the release would add an
// eleventh file if capturing did not stop with the key.
TEST_F(CaptureTest, KeyVHeldForTenFramesWritesTenConsecutiveNumbers) {
    KeyDown(Key::V);
    Frames(10);
    KeyUp(Key::V);
    Frames(2);
    FinishBackgroundJobs();
    std::vector<std::string> expected;
    for (int i = 0; i < 10; ++i) expected.push_back("screen_64x32_" + std::to_string(i) + ".ppm");
    // The matcher compares in order, so the expected names are sorted as text. For 0 to 9 this
    // equals counting order; an eleventh name, ending in _10.ppm, would sort before the one ending
    // in _2.ppm.
    std::sort(expected.begin(), expected.end());
    EXPECT_THAT(Names(ShotsDir()), ElementsAreArray(expected));
    EXPECT_EQ(shot->counter, 10);
    // Each file holds its own frame: render n stamps n into every pixel.
    auto ninth = Read(ShotsDir() + "/screen_64x32_9.ppm");
    ASSERT_FALSE(ninth.empty());
    // The last byte is the third channel of the last pixel, which the device sets to its render
    // count. Files count from 0 and renders from 1, so file 9 holds render 10; another value would
    // mean that frames were mixed up on the way to the writer.
    EXPECT_EQ(ninth.back(), 10);
}

// The call and the key are two ways to ask for the same thing, so a frame that sees both must
// still use up one number and write one file.
TEST_F(CaptureTest, KeyAndCallInTheSameFrameMakeOneCapture) {
    shot->CaptureScreenshot();
    KeyDown(Key::K);
    Frame();
    KeyUp(Key::K);
    Frames(2);
    FinishBackgroundJobs();
    EXPECT_THAT(Names(ShotsDir()), ElementsAre("screen_64x32_0.ppm"));
}

// The call only leaves a request: no render has happened when it returns. The first frame serves
// it and the second shows that the request was cleared, since the count stays at 1.
TEST_F(CaptureTest, CallCapturesAtTheNextFrameOnly) {
    shot->CaptureScreenshot();
    EXPECT_EQ(device.renders, 0);
    FrameAndSettle();
    FrameAndSettle();
    EXPECT_EQ(device.renders, 1);
}

// One starting state of the folder: the files already in it, the format to capture in, and the
// name the first capture must get.
struct NumberingCase {
    Format format;
    std::vector<std::string> existing;
    std::string expected;
};

// A new fixture is built for each case, so the ScreenShot has not yet settled its numbering when
// the test fills the folder.
class CaptureNumbering : public CaptureTest, public ::testing::WithParamInterface<NumberingCase> {};

// Size, format and existing files must all be in place before the key press, because the first
// capture settles the numbering. The file in the subfolder has a matching name on purpose: if it
// counted, even the case with an empty folder would not start at 0.
TEST_P(CaptureNumbering, ContinuesAfterMatchingFilesOnly) {
    const NumberingCase& c = GetParam();
    shot->captureWidth = 1920;
    shot->captureHeight = 1080;
    shot->format = c.format;
    std::filesystem::create_directories(ShotsDir() + "/sub");
    Put(ShotsDir() + "/sub/screen_1920x1080_9.ppm", "not counted: in a subfolder");
    for (auto& n : c.existing) Put(ShotsDir() + "/" + n, "earlier");
    PressK();
    EXPECT_TRUE(std::filesystem::exists(ShotsDir() + "/" + c.expected)) << c.expected;
    EXPECT_EQ(LogCount("Wrote screenshot " + ShotsDir() + "/" + c.expected), 1);
}

// A file counts when both its size and its extension match. In the third case one of the six files
// does, screen_1920x1080_0.ppm, so the next number is 1. In the fourth the two PPM files do not
// count for RAW, which starts at 0.
INSTANTIATE_TEST_SUITE_P(
    Folder, CaptureNumbering,
    ::testing::Values(NumberingCase{Format::PPM, {}, "screen_1920x1080_0.ppm"},
                      NumberingCase{Format::PPM,
                                    {"screen_1920x1080_0.ppm", "screen_1920x1080_1.ppm",
                                     "screen_1920x1080_2.ppm"},
                                    "screen_1920x1080_3.ppm"},
                      NumberingCase{Format::PPM,
                                    {"screen_1920x1080_0.ppm", "screen_1280x720_0.ppm",
                                     "screen_1280x720_1.ppm", "screen_1920x1080_0.png",
                                     "screen_1920x1080_1.raw", "notes.txt"},
                                    "screen_1920x1080_1.ppm"},
                      NumberingCase{Format::RAW,
                                    {"screen_1920x1080_0.ppm", "screen_1920x1080_1.ppm"},
                                    "screen_1920x1080_0.raw"}),
    [](const ::testing::TestParamInfo<NumberingCase>& i) {
        return "Case" + std::to_string(i.index);
    });

// Both captures come from one ScreenShot, so the second also shows what carries over when the
// format changes: the PPM gets number 1 although the folder holds no other PPM.
TEST_F(CaptureTest, RawIsThePixelsAloneAndPpmAddsTheHeader) {
    shot->format = Format::RAW;
    PressK();
    shot->format = Format::PPM;
    PressK();
    auto raw = Read(ShotsDir() + "/screen_64x32_0.raw");
    // The folder was settled by the first capture: numbering goes on across formats.
    auto ppm = Read(ShotsDir() + "/screen_64x32_1.ppm");
    ASSERT_EQ(raw.size(), size_t(64 * 32 * 3));
    // Top row first: the first row holds row 0, the second row 1.
    EXPECT_EQ(raw, PatternDevice::Expected(64, 32, 1));
    // The header is 3 + 6 + 4 = 13 bytes for this size, which makes the whole file 13 + 6144 =
    // 6157 bytes.
    const std::string header = "P6\n64 32\n255\n";
    ASSERT_EQ(ppm.size(), header.size() + raw.size());
    EXPECT_EQ(std::string(ppm.begin(), ppm.begin() + long(header.size())), header);
    // The pixels after the header are those of the second render, hence the 2; the RAW file before
    // it held render 1.
    EXPECT_EQ(std::vector<uint8_t>(ppm.begin() + long(header.size()), ppm.end()),
              PatternDevice::Expected(64, 32, 2));
    // The log counts the pixel data alone.
    EXPECT_EQ(LogCount("screen_64x32_1.ppm of size 6144"), 1);
}

// The header length depends on the digits of the size: 3 + 10 + 4 = 17 bytes here. The log line
// again gives the pixel bytes, 1920 * 1080 * 3 = 6220800.
TEST_F(CaptureTest, FullHdPpmHeaderIsSeventeenBytes) {
    shot->captureWidth = 1920;
    shot->captureHeight = 1080;
    PressK();
    auto ppm = Read(ShotsDir() + "/screen_1920x1080_0.ppm");
    ASSERT_EQ(ppm.size(), 17u + 1920u * 1080u * 3u);
    EXPECT_EQ(std::string(ppm.begin(), ppm.begin() + 17), "P6\n1920 1080\n255\n");
    EXPECT_EQ(LogCount("of size 6220800"), 1);
}

// While the target is kept between captures, its size decides both the picture and the file name,
// so the new width of 100 has no effect on the second capture. No release by the device shows that
// the target was reused.
TEST_F(CaptureTest, KeptTargetKeepsTheFirstSize) {
    PressK();
    shot->captureWidth = 100;
    PressK();
    EXPECT_THAT(Names(ShotsDir()), ElementsAre("screen_64x32_0.ppm", "screen_64x32_1.ppm"));
    EXPECT_EQ(device.releases, 0);
}

// With the option off, a capture releases its target and clears both fields, so the next one reads
// the width and height afresh.
TEST_F(CaptureTest, DroppedTargetIsMadeAgainAtTheCurrentSize) {
    shot->optimizeForManyScreenshots = false;
    PressK();
    EXPECT_EQ(shot->renderTexture, nullptr);
    EXPECT_EQ(shot->screenShot, nullptr);
    EXPECT_EQ(device.releases, 1);
    shot->captureWidth = 100;
    PressK();
    EXPECT_THAT(device.targetSizes, ElementsAre(std::pair{64, 32}, std::pair{100, 32}));
    // The folder was scanned once, for the first size: the new size goes on counting.
    EXPECT_THAT(Names(ShotsDir()), ElementsAre("screen_100x32_1.ppm", "screen_64x32_0.ppm"));
}

// The device notes the watched object's active state inside RenderCamera, the one moment at which
// it must be off. The check after the press shows that it was switched on again.
TEST_F(CaptureTest, HiddenObjectIsHiddenOnlyDuringTheRender) {
    GameObject& hand = Make("Hand");
    shot->hideGameObject = hand;
    device.watched = &hand;
    PressK();
    EXPECT_THAT(device.watchedActiveAtRender, ElementsAre(false));
    EXPECT_TRUE(hand.ActiveSelf());
}

// Numbers 0 and 1 are taken, so the capture goes to 2 and leaves the counter at 3, the next number
// to try. The old files are checked by content and by length ("and me" is 6 bytes), and passing
// over them is no cause for a warning.
TEST_F(CaptureTest, ExistingFileOfTheNextNumberIsKept) {
    shot->folder = dataDir() + "/mine";
    std::filesystem::create_directories(shot->folder);
    Put(shot->folder + "/screen_64x32_0.ppm", "keep me");
    Put(shot->folder + "/screen_64x32_1.ppm", "and me");
    PressK();
    EXPECT_EQ(Read(shot->folder + "/screen_64x32_0.ppm"),
              std::vector<uint8_t>({'k', 'e', 'e', 'p', ' ', 'm', 'e'}));
    EXPECT_EQ(Read(shot->folder + "/screen_64x32_1.ppm").size(), 6u);
    EXPECT_EQ(Read(shot->folder + "/screen_64x32_2.ppm").size(), 13u + 6144u);
    EXPECT_EQ(shot->counter, 3);
    EXPECT_EQ(Warnings(), 0);
}

// A plain file sits at the folder's path, so the directory cannot be made, whatever rights the
// test runs with.
TEST_F(CaptureTest, UnwritableFolderLosesTheCaptureWithAWarning) {
    Put(dataDir() + "/blocker", "a file where the folder should be");
    shot->folder = dataDir() + "/blocker";
    PressK();
    EXPECT_EQ(Warnings("SCREENSHOT: capture lost"), 1);
    EXPECT_EQ(LogCount("Wrote screenshot"), 0);
    // The game goes on, and the next capture works once the folder does.
    shot->folder = dataDir();
    PressK();
    Frames(2);
    EXPECT_EQ(LogCount("Wrote screenshot"), 1);
}

// The test sets no folder itself: the first capture writes the path it settled on back into the
// field.
TEST_F(CaptureTest, DefaultFolderIsMadeUnderTheDataDirectory) {
    PressK();
    EXPECT_EQ(shot->folder, dataDir() + "/screenshots");
    EXPECT_TRUE(IsDirectory(shot->folder));
}

// The editor world's data directory is one level down, in "data", so a folder beside it lies
// directly under the fixture's own directory.
TEST_F(CaptureTest, EditorFolderIsBesideTheDataDirectory) {
    WorldOptions o;
    o.dataDir = dataDir() + "/data";
    o.editor = true;
    o.echoLog = false;
    {
        World editor(o);
        editor.renderer = &device;
        GameObject& cam = editor.CreateObject("Camera");
        cam.Add<Camera>();
        auto& s = cam.Add<game::ScreenShot>();
        s.captureWidth = 8;
        s.captureHeight = 8;
        s.CaptureScreenshot();
        // Two frames are run because the component is new in this world: its creation and the
        // capture both need one.
        editor.Frame(0.02f);
        editor.Frame(0.02f);
        FinishBackgroundJobs();
        EXPECT_EQ(s.folder, dataDir() + "/screenshots");
        // The device outlives this world, but the world must not reach it while it is being
        // destroyed, as in the fixture's destructor.
        editor.renderer = nullptr;
    }
    EXPECT_TRUE(std::filesystem::exists(dataDir() + "/screenshots/screen_8x8_0.ppm"));
}

TEST_F(CaptureTest, MissingCameraLosesTheCaptureAndHidesNothing) {
    GameObject& other = Make("NoCamera");
    auto& s = other.Add<game::ScreenShot>();
    GameObject& hand = Make("Hand");
    s.hideGameObject = hand;
    // K is read by each enabled ScreenShot. The fixture's own one is switched off, or it would
    // take a picture and make the folder that must be absent below.
    shot->SetEnabled(false);
    Frame();
    PressK();
    EXPECT_EQ(Warnings("NoCamera has no camera"), 1);
    EXPECT_TRUE(hand.ActiveSelf());
    EXPECT_FALSE(IsDirectory(ShotsDir()));
}

// A capture that fails before any picture exists must not use up a number: the next good one is
// still 0.
TEST_F(CaptureTest, NoRendererLosesTheCaptureWithoutTakingANumber) {
    world().renderer = nullptr;
    PressK();
    EXPECT_EQ(Warnings("nothing was rendered"), 1);
    world().renderer = &device;
    PressK();
    EXPECT_THAT(Names(ShotsDir()), ElementsAre("screen_64x32_0.ppm"));
}

// The jobs are deliberately not waited for: six larger PNG captures are left to the writers and
// the world is restarted at once. The restart itself has to finish them, or files would be missing
// or cut short.
TEST_F(CaptureTest, CapturesInFlightAreFinishedBeforeTheWorldEnds) {
    shot->captureWidth = 640;
    shot->captureHeight = 480;
    shot->format = Format::PNG;
    KeyDown(Key::V);
    Frames(6);
    world().renderer = nullptr;
    RestartWorld();
    auto names = Names(ShotsDir());
    ASSERT_EQ(names.size(), 6u);
    for (auto& n : names) {
        auto png = Read(ShotsDir() + "/" + n);
        // A PNG file starts with an 8 byte signature whose second byte is 'P', so this tells a
        // real picture from an empty or broken file.
        ASSERT_GT(png.size(), 8u) << n;
        EXPECT_EQ(png[1], 'P');
    }
}

TEST(ScreenShotRegistry, FieldsAndFormatAreRegisteredInOrder) {
    const ClassInfo* info = Registry::Get().Find("ScreenShot");
    ASSERT_NE(info, nullptr);
    std::vector<std::string> names;
    for (auto& f : info->fields) names.push_back(f.name);
    // The matcher checks the order as well as the names, so adding, removing or moving a
    // registered field means changing this list.
    EXPECT_THAT(names, ElementsAre("captureWidth", "captureHeight", "hideGameObject",
                                   "optimizeForManyScreenshots", "format", "folder", "counter",
                                   "captureScreenshot", "captureVideo"));
    const FieldInfo* f = info->FindField("format");
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->kind, FieldKind::Enum);
    // Each format name is tied to its number, so a new format inserted in the middle would shift
    // the ones after it and fail here.
    EXPECT_THAT(
        f->enumValues,
        ElementsAre(std::pair<std::string, int>{"RAW", 0}, std::pair<std::string, int>{"JPG", 1},
                    std::pair<std::string, int>{"PNG", 2}, std::pair<std::string, int>{"PPM", 3}));
    // Handlers are looked up by exact name: the method starts with a capital C, while the field
    // listed above starts with a small one.
    EXPECT_NE(info->FindHandler("CaptureScreenshot"), nullptr);
    auto fresh = info->make();
    auto& s = static_cast<game::ScreenShot&>(*fresh);
    EXPECT_EQ(s.captureWidth, 1920);
    EXPECT_EQ(s.captureHeight, 1080);
    EXPECT_TRUE(s.optimizeForManyScreenshots);
    EXPECT_EQ(s.format, Format::PPM);
}

}  // namespace
}  // namespace gloam::testing
