// A screenshot of a scene drawn by the real renderer off-screen: the file
// holds the frame the player sees, top row first.
#include <fstream>
#include <iterator>

#include "backend/gl_fixture.h"
#include "game/capture/screen_shot.h"
#include "platform/files.h"
#include "platform/image.h"

namespace gloam::testing {
namespace {

// A camera looking at a glowing green band across the upper part of the
// view, blue elsewhere; the band spans about 7% to 41% of the height from the top.
class CaptureGl : public GlTest {
protected:
    void Build() {
        ScreenSize(160, 90);
        GameObject& camObject = Make("Camera", nullptr, "MainCamera");
        Camera& cam = camObject.Add<Camera>();
        cam.flashlight = false;
        cam.fogDensity = 0;
        cam.ambient = 0;
        cam.clearColour = {0, 0, 1};
        band = &Make("Band");
        band->SetLocalPosition({0, 1.5f, 5});  // ahead: cameras look along +z
        auto& mesh = band->Add<MeshDrawer>();
        mesh.size = {20, 2, 0.1f};
        mesh.material.colour = {0, 0, 0};
        mesh.material.emissive = {0, 1, 0};
        shot = &camObject.Add<game::ScreenShot>();
        shot->captureWidth = width;
        shot->captureHeight = height;
        shot->format = game::ScreenShot::Format::RAW;
        Frame();
    }
    // Presses "k" for one drawn frame; returns what the screen showed.
    std::vector<uint8_t> Capture() {
        KeyDown(Key::K);
        std::vector<uint8_t> screen = FrameAndRead();
        KeyUp(Key::K);
        FinishBackgroundJobs();
        return screen;
    }
    std::vector<uint8_t> File() {
        std::ifstream f(dataDir() + "/screenshots/screen_160x90_0.raw", std::ios::binary);
        return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
    }
    const uint8_t* Pixel(const std::vector<uint8_t>& px, int percentFromTop) {
        int row = height * percentFromTop / 100;
        return &px[(size_t(row) * size_t(width) + size_t(width / 2)) * 3];
    }

    GameObject* band = nullptr;
    game::ScreenShot* shot = nullptr;
};

TEST_F(CaptureGl, FileHoldsTheRenderedFrameTopRowFirst) {
    Build();
    std::vector<uint8_t> screen = Capture();
    std::vector<uint8_t> file = File();
    ASSERT_EQ(file.size(), size_t(width * height * 3));
    // The band spans about 7% to 41% of the height from the top.
    const uint8_t* above = Pixel(file, 2);
    const uint8_t* inBand = Pixel(file, 25);
    const uint8_t* below = Pixel(file, 80);
    EXPECT_GT(inBand[1], 200);
    EXPECT_LT(inBand[2], 60);
    EXPECT_GT(above[2], 200);
    EXPECT_LT(above[1], 60);
    EXPECT_GT(below[2], 200);
    EXPECT_LT(below[1], 60);
    // The same frame drew to the screen: the capture holds exactly what the player saw.
    EXPECT_EQ(file, screen);
}

// The writer puts the pixels in order before encoding: a PNG is exactly the
// encoding of the frame the player saw.
TEST_F(CaptureGl, PngIsTheEncodingOfTheShownFrame) {
    Build();
    shot->format = game::ScreenShot::Format::PNG;
    std::vector<uint8_t> screen = Capture();
    std::ifstream f(dataDir() + "/screenshots/screen_160x90_0.png", std::ios::binary);
    std::vector<uint8_t> file{std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
    std::vector<uint8_t> expected;
    ASSERT_TRUE(EncodePng(screen.data(), width, height, expected));
    EXPECT_EQ(file, expected);
}

// Two captures of the one shown frame share its single read: each file holds
// that frame, whichever order settles or takes the pixels.
TEST_F(CaptureGl, TwoCapturesOfTheShownFrameBothHoldIt) {
    using Format = game::ScreenShot::Format;
    const std::pair<Format, Format> cases[] = {
        {Format::PNG, Format::PNG}, {Format::PNG, Format::RAW}, {Format::RAW, Format::PNG}};
    Build();
    game::ScreenShot& second = shot->Object().Add<game::ScreenShot>();
    second.captureWidth = width;
    second.captureHeight = height;
    Frame();
    const std::string dir = dataDir() + "/screenshots";
    for (auto [first, other] : cases) {
        SCOPED_TRACE(::testing::Message() << int(first) << " then " << int(other));
        shot->format = first;
        second.format = other;
        std::vector<uint8_t> screen = Capture();
        std::vector<uint8_t> png;
        ASSERT_TRUE(EncodePng(screen.data(), width, height, png));
        std::vector<std::string> names = ListFiles(dir, "*");
        ASSERT_EQ(names.size(), 2u);
        for (const std::string& name : names) {
            std::ifstream f(dir + "/" + name, std::ios::binary);
            std::vector<uint8_t> file{std::istreambuf_iterator<char>(f),
                                      std::istreambuf_iterator<char>()};
            EXPECT_EQ(file, name.ends_with(".png") ? png : screen) << name;
            RemoveFile(dir + "/" + name);
        }
    }
}

TEST_F(CaptureGl, HiddenObjectIsMissingFromTheCaptureOnly) {
    Build();
    shot->hideGameObject = *band;
    std::vector<uint8_t> screen = Capture();
    std::vector<uint8_t> file = File();
    ASSERT_EQ(file.size(), size_t(width * height * 3));
    EXPECT_GT(Pixel(file, 25)[2], 200);
    EXPECT_LT(Pixel(file, 25)[1], 60);
    EXPECT_GT(Pixel(screen, 25)[1], 200);
    EXPECT_TRUE(band->ActiveSelf());
}

TEST_F(CaptureGl, OnlyAHiddenObjectCostsASecondRender) {
    struct Case {
        bool hide;
        int captureWidth;  // the screen is 160 wide
        long views;        // 3D views drawn in the capture's frame
    } cases[] = {
        {false, 160, 1},  // the shown frame is read back
        {true, 160, 2},   // the capture needs a picture of its own
        {false, 80, 2},   // and so does one of another size
    };
    Build();
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "hide " << c.hide << ", width " << c.captureWidth);
        shot->hideGameObject = c.hide ? band : nullptr;
        shot->captureWidth = c.captureWidth;
        shot->renderTexture.reset();
        long before = renderer().viewsDrawn;
        std::vector<uint8_t> screen = Capture();
        EXPECT_EQ(renderer().viewsDrawn - before, c.views);
        EXPECT_GT(Pixel(screen, 25)[1], 200) << "the screen shows the band";
    }
}

}  // namespace
}  // namespace gloam::testing
