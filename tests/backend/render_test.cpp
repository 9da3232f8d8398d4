// The renderer off-screen: a golden image of a small scene, and the rules a
// player sees (meshes switched off, darkness, the flashlight, fog, reads).
//
// To write the golden image again after an intended change of the look:
//   GLOAM_UPDATE_GOLDEN=1 ./build/debug/tests/gloam_tests --gtest_filter='Render.*Golden*'
// (writes one picture per quality level: look at all three before committing them).
#include <cstdlib>
#include <filesystem>

#include "backend/gl_fixture.h"
#include "engine/services/player_settings.h"

namespace gloam::testing {
namespace {

const std::filesystem::path kGoldenDir =
    std::filesystem::path(GLOAM_TEST_SOURCE_DIR) / "backend" / "golden";

class Render : public GlTest {
protected:
    // The drawer is handed back so that a test can set what has no parameter here, such as the
    // emissive colour, or switch it off later.
    MeshDrawer& Mesh(const char* name, Primitive p, Vec3 pos, Vec3 size, Vec3 colour,
                     Pattern pattern = Pattern::None, float scale = 1.0f) {
        GameObject& o = Make(name);
        o.SetLocalPosition(pos);
        auto& m = o.Add<MeshDrawer>();
        m.primitive = p;
        m.size = size;
        m.material.colour = colour;
        m.material.pattern = pattern;
        m.material.patternScale = scale;
        return m;
    }
    // The flashlight is off unless asked for, so it cannot add light to a test that measures
    // something else.
    Camera& MakeCamera(Vec3 pos, bool flashlight = false) {
        GameObject& o = Make("Camera", nullptr, "MainCamera");
        o.SetLocalPosition(pos);
        o.SetLocalEulerAngles({0, 180, 0});  // looks along -z, at the scenes below
        auto& c = o.Add<Camera>();
        c.flashlight = flashlight;
        return c;
    }
    Light& MakeLight(Vec3 pos, float intensity = 1.5f, float range = 8.0f) {
        GameObject& o = Make("Lamp");
        o.SetLocalPosition(pos);
        auto& l = o.Add<Light>();
        l.intensity = intensity;
        l.range = range;
        return l;
    }
    // Mean brightness (0 to 255) of a square around a point given in pixels from the top left.
    float Brightness(const std::vector<uint8_t>& px, int cx, int cy, int r = 3) {
        // The square has 2r + 1 pixels a side, 49 in all for r = 3. Nothing is clipped, so the
        // centre must lie at least r pixels from each edge: 8 with r = 3 reads 5 to 11.
        double sum = 0;
        int n = 0;
        for (int y = cy - r; y <= cy + r; ++y)
            for (int x = cx - r; x <= cx + r; ++x) {
                size_t i = (size_t(y) * size_t(width) + size_t(x)) * 3;
                sum += (px[i] + px[i + 1] + px[i + 2]) / 3.0;
                ++n;
            }
        return float(sum / n);
    }
};

TEST_F(Render, SmallSceneMatchesGoldenImage) {
    ScreenSize(256, 144);
    Camera& cam = MakeCamera({0, 1.5f, 4}, true);
    cam.Object().SetLocalEulerAngles({10, 180, 0});  // down a little, toward -z
    cam.fogDensity = 0.06f;
    Mesh("Floor", Primitive::Plane, {0, 0, 0}, {10, 1, 10}, {0.5f, 0.5f, 0.5f}, Pattern::Checker,
         1);
    Mesh("Wall", Primitive::Box, {0, 1.5f, -2}, {6, 3, 0.2f}, {0.5f, 0.22f, 0.15f}, Pattern::Brick,
         2);
    Mesh("Crate", Primitive::Box, {-1.6f, 0.4f, 0}, {0.8f, 0.8f, 0.8f}, {0.45f, 0.3f, 0.16f},
         Pattern::Wood, 2);
    Mesh("Ball", Primitive::Sphere, {0, 0.5f, 0.5f}, {1, 1, 1}, {0.5f, 0.5f, 0.52f}, Pattern::Stone,
         3);
    Mesh("Statue", Primitive::Capsule, {1.5f, 0.8f, 0}, {0.6f, 1.6f, 0.6f}, {0.7f, 0.68f, 0.62f},
         Pattern::Plaster);
    Mesh("Post", Primitive::Cylinder, {2.6f, 0.75f, -1}, {0.4f, 1.5f, 0.4f}, {0.3f, 0.3f, 0.35f});
    Mesh("Sign", Primitive::Quad, {-2.6f, 1.8f, -1.85f}, {1, 0.6f, 1}, {0.1f, 0.1f, 0.1f})
        .material.emissive = {0.6f, 0.1f, 0.05f};
    Light& lamp = MakeLight({0.5f, 2.5f, 1.5f});
    lamp.colour = {1, 0.85f, 0.6f};
    Light& spot = MakeLight({-2, 2.8f, 1}, 2.0f, 6.0f);
    spot.type = Light::Type::Spot;
    spot.spotAngle = 50;
    spot.Object().SetLocalEulerAngles({70, 180, 0});  // steeply down, toward -z

    // One picture per quality: Low is the plain lit scene, Medium adds the
    // torch's shadow and the tone map, High the lamp's shadow, bloom,
    // vignette and grain.
    const struct {
        int quality;
        const char* file;
    } pictures[] = {
        {0, "small_scene.png"}, {1, "small_scene_medium.png"}, {2, "small_scene_high.png"}};
    for (const auto& picture : pictures) {
        SCOPED_TRACE(picture.file);
        world().prefs().SetFloat(SettingKeys::kQuality.key, float(picture.quality));
        // A faint flicker makes the lamp the room's key light, whose shadows High shows.
        lamp.flicker = picture.quality == 2 ? 0.01f : 0.0f;
        std::vector<uint8_t> px = FrameAndRead();
        // A picture of nothing would match a golden image of nothing: the scene must be in view.
        ASSERT_GT(Brightness(px, width / 2, height / 2, 20), 40) << "the camera does not see it";
        auto golden = kGoldenDir / picture.file;
        if (std::getenv("GLOAM_UPDATE_GOLDEN")) {
            std::filesystem::create_directories(kGoldenDir);
            ASSERT_TRUE(WritePng(golden.string(), width, height, px));
            continue;
        }
        int gw = 0, gh = 0;
        std::vector<uint8_t> want;
        ASSERT_TRUE(ReadPng(golden.string(), gw, gh, want)) << "missing " << golden;
        ASSERT_EQ(gw, width);
        ASSERT_EQ(gh, height);
        // Tolerant of small driver differences: a few pixels may differ a lot,
        // the whole picture only a little.
        size_t far = 0;
        double total = 0;
        for (size_t i = 0; i < px.size(); ++i) {
            int d = std::abs(int(px[i]) - int(want[i]));
            total += d;
            if (d > 24) ++far;
        }
        double mean = total / double(px.size());
        auto actual = std::filesystem::path(GLOAM_TEST_BINARY_DIR) /
                      (std::string(picture.file) + ".actual.png");
        if (mean > 1.5 || far > px.size() / 200) WritePng(actual.string(), width, height, px);
        EXPECT_LE(mean, 1.5) << "see " << actual;
        EXPECT_LE(far, px.size() / 200) << "see " << actual;
    }
    if (std::getenv("GLOAM_UPDATE_GOLDEN")) GTEST_SKIP() << "wrote the pictures in " << kGoldenDir;
}

TEST_F(Render, SwitchedOffOrHiddenMeshesAreNotDrawn) {
    MakeCamera({0, 0, 3});
    MeshDrawer& glow = Mesh("Glow", Primitive::Box, {0, 0, 0}, {1, 1, 1}, {0, 0, 0});
    // With a black surface colour the box shows only its own glow, so the result does not hang on
    // any light.
    glow.material.emissive = {1, 1, 1};
    EXPECT_GT(Brightness(FrameAndRead(), width / 2, height / 2), 200);
    glow.SetEnabled(false);
    EXPECT_LT(Brightness(FrameAndRead(), width / 2, height / 2), 2);
    // The component is switched back on before the object is switched off, so each dark frame has
    // one cause only.
    glow.SetEnabled(true);
    glow.Object().SetActive(false);
    EXPECT_LT(Brightness(FrameAndRead(), width / 2, height / 2), 2);
    glow.Object().SetActive(true);
    EXPECT_GT(Brightness(FrameAndRead(), width / 2, height / 2), 200);
}

// The player's brightness setting scales the 3D view as drawn (its default
// leaves it as it is); menus and text keep their look, but for the settings'
// reference, which stands for the view.
TEST_F(Render, TheBrightnessSettingScalesTheViewAndItsReferenceOnly) {
    MakeCamera({0, 0, 3});
    Mesh("Grey", Primitive::Box, {0, 0, 0}, {2, 2, 1}, {0, 0, 0}).material.emissive = {0.4f, 0.4f,
                                                                                       0.4f};
    GameObject& canvas = Make("Canvas");
    canvas.Add<Canvas>();
    auto panel = [&](const char* name, Vec3 at, const char* tag) -> GameObject& {
        GameObject& o = Make(name, &canvas, tag);
        o.SetLocalPosition(at);
        o.Add<UiElement>().size = {100, 100};
        o.Add<Image>().colour = {0.3f, 0.3f, 0.3f};
        return o;
    };
    panel("Menu", {60, 60, 0}, "");  // bottom left of the 1280x720 reference
    panel("Reference", {1220, 60, 0}, "BrightnessReference");  // bottom right
    auto corner = [&](const std::vector<uint8_t>& px, bool right) {
        return Brightness(px, right ? width - 6 : 6, height - 6, 2);
    };
    std::vector<uint8_t> first = FrameAndRead();
    float plain = Brightness(first, width / 2, height / 2);
    float menu = corner(first, false), reference = corner(first, true);
    ASSERT_GT(plain, 40);
    ASSERT_LT(plain, 180);
    ASSERT_GT(menu, 40);
    struct Case {
        float setting, lo, hi;  // the centre's brightness as a share of the plain picture's
    } cases[] = {{1.0f, 0.98f, 1.02f}, {1.5f, 1.4f, 1.6f}, {0.6f, 0.5f, 0.7f}};
    for (const Case& c : cases) {
        world().prefs().SetFloat(SettingKeys::kBrightness.key, c.setting);
        std::vector<uint8_t> px = FrameAndRead();
        float now = Brightness(px, width / 2, height / 2);
        EXPECT_GE(now, plain * c.lo) << c.setting;
        EXPECT_LE(now, plain * c.hi) << c.setting;
        EXPECT_NEAR(corner(px, false), menu, 1.0f) << "a menu keeps its look at " << c.setting;
        EXPECT_GE(corner(px, true), reference * c.lo) << c.setting;
        EXPECT_LE(corner(px, true), reference * c.hi) << c.setting;
    }
}

TEST_F(Render, DarkWithoutLightsAndLitByTheFlashlight) {
    Camera& cam = MakeCamera({0, 0, 3});
    Mesh("Wall", Primitive::Box, {0, 0, -1}, {20, 20, 0.2f}, {0.8f, 0.8f, 0.8f});
    float dark = Brightness(FrameAndRead(), width / 2, height / 2);
    EXPECT_GT(dark, 5) << "the ambient light is weak, not none";
    EXPECT_LT(dark, 70);
    cam.flashlight = true;
    std::vector<uint8_t> px = FrameAndRead();
    // Both squares come from one frame, so they differ by place alone.
    float centre = Brightness(px, width / 2, height / 2), corner = Brightness(px, 8, 8);
    EXPECT_GT(centre, dark + 60) << "the flashlight lights what the camera looks at";
    EXPECT_LT(corner, centre - 40) << "and its cone falls off toward the edges";
}

TEST_F(Render, PointLightLightsNearbyAndFlickers) {
    MakeCamera({0, 0, 3});
    Mesh("Wall", Primitive::Box, {0, 0, -1}, {20, 20, 0.2f}, {0.8f, 0.8f, 0.8f});
    // The wall's front face is at z = -0.9, so its centre is 0.9 from the lamp and well inside the
    // range of 4, while the corners of the view lie farther off.
    Light& lamp = MakeLight({0, 0, 0}, 1.5f, 4.0f);
    std::vector<uint8_t> px = FrameAndRead();
    float near = Brightness(px, width / 2, height / 2), far = Brightness(px, 8, 8);
    EXPECT_GT(near, far + 40);
    lamp.flicker = 1;
    // The extremes start the wrong way round so that the first sample sets both. They are kept
    // over 40 frames because two neighbouring frames may look alike.
    float lo = 255, hi = 0;
    for (int i = 0; i < 40; ++i) {
        float b = Brightness(FrameAndRead(), width / 2, height / 2);
        lo = std::min(lo, b);
        hi = std::max(hi, b);
    }
    EXPECT_GT(hi - lo, 20) << "a flickering light changes from frame to frame";
    lamp.SetEnabled(false);
    // The corner was measured with the lamp steady and still on. Without the lamp the centre must
    // be about as dark as that.
    EXPECT_LT(Brightness(FrameAndRead(), width / 2, height / 2), far + 5);
}

TEST_F(Render, FogSwallowsDistantThings) {
    Camera& cam = MakeCamera({0, 0, 0});
    // The quad glows white by itself, 12 units away, so any loss of brightness comes from the fog.
    Mesh("Far", Primitive::Quad, {0, 0, -12}, {30, 30, 1}, {0, 0, 0}).material.emissive = {1, 1, 1};
    cam.fogDensity = 0;
    EXPECT_GT(Brightness(FrameAndRead(), width / 2, height / 2), 240);
    cam.fogDensity = 0.08f;
    float some = Brightness(FrameAndRead(), width / 2, height / 2);
    cam.fogDensity = 0.3f;
    float thick = Brightness(FrameAndRead(), width / 2, height / 2);
    EXPECT_LT(some, 240);
    EXPECT_LT(thick, 5);
}

TEST_F(Render, CameraRendersIntoATargetReadTopRowFirst) {
    GameObject& o = Make("Shot");
    o.SetLocalPosition({0, 0, -3});  // behind the quads: cameras look along +z
    Camera& cam = o.Add<Camera>();
    RenderTarget target(64, 32);
    cam.target = &target;
    // Each quad is 2 high with its centre 1 above or below the camera's height, so they meet in
    // the middle: red fills the upper half, green the lower.
    Mesh("Top", Primitive::Quad, {0, 1, 0}, {10, 2, 1}, {0, 0, 0}).material.emissive = {1, 0, 0};
    Mesh("Bottom", Primitive::Quad, {0, -1, 0}, {10, 2, 1}, {0, 0, 0}).material.emissive = {0, 1,
                                                                                            0};
    Frame();
    ASSERT_TRUE(cam.Render());
    SetReadSource(&target);
    CaptureTexture tex(64, 32);
    ASSERT_TRUE(tex.ReadPixels(0, 0, 64, 32, 0, 0));
    const auto& px = tex.RawData();
    EXPECT_GT(px[0], 200);  // first row: the top of the picture
    EXPECT_LT(px[1], 30);
    // The first pixel of the last row, at byte 31 * 64 * 3 = 5952.
    size_t last = (size_t(31) * 64) * 3;
    EXPECT_LT(px[last], 30);
    EXPECT_GT(px[last + 1], 200);
    // An area is measured from the bottom-left, y upward.
    std::vector<uint8_t> area;
    ASSERT_TRUE(renderer().ReadPixels(target, 0, 0, 4, 4, area));
    // The bottom-left corner is green here; red would mean that y was counted from the top.
    EXPECT_GT(area[1], 200);
    // Columns 60 to 67 pass the width of 64, and the whole read is refused, not cut down to what
    // fits.
    EXPECT_FALSE(renderer().ReadPixels(target, 60, 0, 8, 4, area)) << "outside the target";
    // The source is cleared before the target is released. Without a source, the read that worked
    // above now fails.
    SetReadSource(nullptr);
    EXPECT_FALSE(tex.ReadPixels(0, 0, 64, 32, 0, 0));
    target.Release();
    EXPECT_EQ(target.impl, nullptr);
    ASSERT_TRUE(cam.Render()) << "a released target is made again";
}

// The capture path reads the driver's bytes and settles them later: the
// result is byte for byte the plain read, wherever the area lies.
TEST_F(Render, UnsettledReadSettlesToThePlainRead) {
    GameObject& o = Make("Shot");
    o.SetLocalPosition({0, 0, -3});
    Camera& cam = o.Add<Camera>();
    RenderTarget target(64, 32);
    cam.target = &target;
    // Orange above, cyan at the lower left and background at the lower right: flipped rows,
    // shifted columns or swapped channels would each change the bytes.
    Mesh("Top", Primitive::Quad, {0, 1, 0}, {10, 2, 1}, {0, 0, 0}).material.emissive = {1, 0.5f, 0};
    Mesh("Side", Primitive::Quad, {-2, -1, 0}, {3, 2, 1}, {0, 0, 0}).material.emissive = {0, 1, 1};
    Frame();
    ASSERT_TRUE(cam.Render());
    SetReadSource(&target);
    // The areas are the whole target, an inner piece, the single pixel at the top right, whose far
    // edges just touch 64 and 32, and part of the bottom row.
    struct Area {
        int x, y, w, h;
    } areas[] = {{0, 0, 64, 32}, {3, 2, 7, 5}, {63, 31, 1, 1}, {10, 0, 5, 1}};
    for (Area a : areas) {
        SCOPED_TRACE(::testing::Message() << a.x << "," << a.y << " " << a.w << "x" << a.h);
        CaptureTexture plain(a.w, a.h), held(a.w, a.h);
        ASSERT_TRUE(plain.ReadPixels(a.x, a.y, a.w, a.h, 0, 0));
        // Only the corner is passed; the size is the texture's own. Until Settle the bytes are
        // four to a pixel with the bottom row first, so they can be compared with the plain read
        // only afterwards.
        ASSERT_TRUE(held.ReadUnsettled(a.x, a.y));
        EXPECT_EQ(held.Layout(), PixelLayout::RgbaBottomFirst);
        held.Settle();
        EXPECT_EQ(held.Layout(), PixelLayout::RgbTopFirst);
        EXPECT_EQ(held.RawData(), plain.RawData());
    }
    CaptureTexture beyond(64, 32);
    // Starting at column 1, a width of 64 ends at 65, one too far. The refused read must leave the
    // texture in its settled layout and at its full size of 6144 bytes.
    EXPECT_FALSE(beyond.ReadUnsettled(1, 0)) << "outside the target";
    EXPECT_EQ(beyond.Layout(), PixelLayout::RgbTopFirst);
    EXPECT_EQ(beyond.RawData().size(), size_t(64 * 32 * 3));
    SetReadSource(nullptr);
}

}  // namespace
}  // namespace gloam::testing
