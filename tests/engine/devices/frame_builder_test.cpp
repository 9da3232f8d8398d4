// The frame view the world builds at each render step from its live lists:
// what a device is handed, with no scene to read.
#include "engine/devices/frame_builder.h"

#include <functional>

#include "engine/devices/render_device.h"
#include "engine/services/player_settings.h"
#include "platform/render.h"
#include "support/world_fixture.h"

namespace gloam::testing {
namespace {

// Keeps the last view it was asked to draw.
class ViewRecorder : public RenderDevice {
public:
    // The fixed size ends up as the view's width and height, and a render target must match it to
    // share the screen's frame: 320 by 180 is accepted further down, 64 by 32 refused.
    bool ScreenSize(int& w, int& h) const override {
        w = 320;
        h = 180;
        return true;
    }
    // Copies the view, so a test can read it once the frame is over. Callbacks of captures in the
    // view are not run here, which leaves a test counting just those the world runs itself.
    void DrawFrame(const FrameView& view) override {
        last = view;
        ++frames;
    }
    bool RenderView(const FrameView& view, RenderTarget*) override {
        own = view;
        ++ownRenders;
        return true;
    }
    bool ReadPixels(RenderTarget&, int, int, int, int, std::vector<uint8_t>&) override {
        return false;
    }
    void ReleaseTarget(RenderTarget&) override {}
    bool SharesFrames() const override { return shares; }
    double FrameCostMs() const override { return costMs; }
    FrameView last, own;
    int frames = 0, ownRenders = 0;
    bool shares = false;
    double costMs = 0;
};

class FrameBuilding : public WorldTest {
protected:
    // The world gets a plain pointer to a member of this fixture. Members are destroyed before the
    // WorldTest base, so the destructor has to clear the pointer or it would outlive the device.
    FrameBuilding() { world().renderer = &device; }
    ~FrameBuilding() override { world().renderer = nullptr; }
    // A camera at the origin looking along +z.
    Camera& MakeCamera(const char* tag = "MainCamera") {
        Camera& c = Make("Camera", nullptr, tag).Add<Camera>();
        c.flashlight = false;
        return c;
    }
    MeshDrawer& MakeMesh(const char* name, Vec3 at) {
        GameObject& o = Make(name);
        o.SetLocalPosition(at);
        return o.Add<MeshDrawer>();
    }
    // Returns the recorder's own view, not a copy: the next frame overwrites it, so a value to
    // compare across frames has to be taken out first.
    const FrameView& Drawn() {
        Frame();
        return device.last;
    }
    ViewRecorder device;
};

TEST_F(FrameBuilding, MeshesInViewComeNearestFirstWithTheirPlaceAndMaterial) {
    MakeCamera();
    // Made before the nearer mesh, so the order in the view must come from distance: about 3.04
    // for the mesh at (0.5, 0, 3) against 9 for this one.
    MakeMesh("Far", {0, 0, 9}).material.colour = {1, 0, 0};
    MeshDrawer& near = MakeMesh("Near", {0.5f, 0, 3});
    near.material.roughness = 0.2f;
    near.Object().SetLocalScale({2, 1, 1});
    MakeMesh("Behind", {0, 0, -3});
    // In front of the camera but 40 to the side at depth 5, some 83 degrees off the axis, so a
    // check of depth alone would let it through.
    MakeMesh("FarLeft", {-40, 0, 5});
    const FrameView& v = Drawn();
    ASSERT_TRUE(v.hasCamera);
    EXPECT_EQ(v.width, 320);
    EXPECT_EQ(v.height, 180);
    ASSERT_EQ(v.meshes.size(), 2u) << "meshes behind and beside the view are left out";
    EXPECT_EQ(v.meshes[0].position, (Vec3{0.5f, 0, 3}));
    EXPECT_EQ(v.meshes[0].scale, (Vec3{2, 1, 1}));
    EXPECT_FLOAT_EQ(v.meshes[0].material.roughness, 0.2f);
    EXPECT_EQ(v.meshes[1].material.colour, (Vec3{1, 0, 0}));
}

TEST_F(FrameBuilding, TheLiveListsFollowMeshesLightsAndCamerasAsTheyComeAndGo) {
    MakeCamera();
    MeshDrawer& box = MakeMesh("Box", {0, 0, 4});
    Light& lamp = Make("Lamp").Add<Light>();
    Frame();
    FrameBuilder& lists = world().frames();
    EXPECT_EQ(lists.MeshCount(), 1u);
    EXPECT_EQ(lists.LightCount(), 1u);
    // The cases run in order on one world, each starting from what the last one left, so moving a
    // row changes the counts that later rows must expect.
    struct Case {
        const char* what;
        std::function<void()> change;
        size_t meshes, lights;
    } cases[] = {
        {"a mesh switched off", [&] { box.SetEnabled(false); }, 0, 1},
        {"switched on again", [&] { box.SetEnabled(true); }, 1, 1},
        {"its object hidden", [&] { box.Object().SetActive(false); }, 0, 1},
        {"shown again", [&] { box.Object().SetActive(true); }, 1, 1},
        {"a light destroyed", [&] { world().RequestDestroy(lamp); }, 1, 0},
        {"a mesh destroyed", [&] { world().RequestDestroy(box.Object()); }, 0, 0},
    };
    for (const Case& c : cases) {
        c.change();
        const FrameView& v = Drawn();
        EXPECT_EQ(lists.MeshCount(), c.meshes) << c.what;
        EXPECT_EQ(lists.LightCount(), c.lights) << c.what;
        Frame();  // a destruction lands at the end of its frame
        EXPECT_EQ(device.last.meshes.size(), c.meshes) << c.what;
        EXPECT_EQ(device.last.lights.size(), c.lights) << c.what;
        (void)v;
    }
}

TEST_F(FrameBuilding, TheScreenShowsTheTaggedCameraElseTheFirstWithoutATarget) {
    Camera& first = MakeCamera("");
    first.ambient = 0.1f;
    RenderTarget target(64, 32);
    Camera& mirror = MakeCamera("");
    mirror.target = &target;
    Frame();  // the cameras come to life
    EXPECT_EQ(world().frames().MainCamera(), &first);
    // Made last, yet it takes the screen from the first camera: the tag outranks age. The ambient
    // values, 0.1 and 0.3, tell in the drawn view which of the two was used.
    Camera& tagged = MakeCamera("MainCamera");
    tagged.ambient = 0.3f;
    Frame();
    EXPECT_EQ(world().frames().MainCamera(), &tagged);
    EXPECT_FLOAT_EQ(device.last.camera.ambient, 0.3f);
    tagged.SetEnabled(false);
    EXPECT_FLOAT_EQ(Drawn().camera.ambient, 0.1f);
    first.SetEnabled(false);
    EXPECT_FALSE(Drawn().hasCamera) << "a camera with a target never takes the screen";
}

TEST_F(FrameBuilding, LightsCarryTheirFlickerAndTheHashFollowsTheView) {
    MakeCamera();
    MeshDrawer& box = MakeMesh("Box", {0, 0, 4});
    Light& lamp = Make("Lamp").Add<Light>();
    lamp.Object().SetLocalPosition({0, 1, 3});
    lamp.intensity = 2;
    GameObject& canvas = Make("Canvas");
    canvas.Add<Canvas>();
    GameObject& title = Make("Title", &canvas);
    title.Add<UiElement>();
    TextLabel& text = title.Add<TextLabel>();
    text.SetText("Gloam");
    const FrameView& v = Drawn();
    ASSERT_EQ(v.lights.size(), 1u);
    EXPECT_FLOAT_EQ(v.lights[0].intensity, 2.0f) << "a steady light";
    ASSERT_EQ(v.ui.size(), 1u);
    EXPECT_EQ(v.ui[0].text, "Gloam");
    uint64_t before = FrameHash(v);
    EXPECT_EQ(FrameHash(Drawn()), before) << "nothing changed";
    struct Case {
        const char* what;
        std::function<void()> change;
    } cases[] = {
        {"a mesh moved",
         [&] {
             box.Object().SetLocalPosition({0.2f, 0, 4});
         }},
        {"a material changed",
         [&] {
             box.material.colour = {0, 1, 0};
         }},
        {"a light dimmed", [&] { lamp.intensity = 1; }},
        {"a text changed", [&] { text.SetText("Gloam!"); }},
        {"the camera turned",
         [&] {
             world().frames().MainCamera()->Object().SetLocalEulerAngles({0, 5, 0});
         }},
    };
    for (const Case& c : cases) {
        // Compared with the frame just before, since the changes pile up: the box stays moved
        // while its colour is changed, and so on.
        uint64_t was = FrameHash(device.last);
        c.change();
        EXPECT_NE(FrameHash(Drawn()), was) << c.what;
    }
    lamp.flicker = 1;
    // The lamp was dimmed to 1 above, so a steady light would give 1 in each frame and fail the
    // check against 0.9. The 60 frames of 0.02 s give the flicker 1.2 s to dip.
    float lowest = 2;
    for (int i = 0; i < 60; ++i) lowest = std::min(lowest, Drawn().lights[0].intensity);
    EXPECT_LT(lowest, 0.9f) << "a flickering light dims in the view";
}

TEST_F(FrameBuilding, ACaptureOfTheShownCameraRidesOnTheNextFrame) {
    Camera& cam = MakeCamera();
    RenderTarget same(320, 180), small(64, 32);
    Frame();
    EXPECT_FALSE(RenderWithNextFrame(cam, same, [] {})) << "this device cannot share its frames";
    device.shares = true;
    EXPECT_FALSE(RenderWithNextFrame(cam, small, [] {})) << "not the screen's size";
    // Counts the callbacks that run. It stays 0 through the first capture, which is shared with
    // the frame and left to the recorder, and reaches 1 with the second, which the world renders
    // itself.
    int drawn = 0;
    ASSERT_TRUE(RenderWithNextFrame(cam, same, [&] { ++drawn; }));
    const FrameView& v = Drawn();
    ASSERT_EQ(v.captures.size(), 1u);
    EXPECT_EQ(v.captures[0].target, &same);
    EXPECT_EQ(device.ownRenders, 0) << "no second render";
    EXPECT_TRUE(Drawn().captures.empty()) << "asked for one frame only";
    // The screen shows another camera by the next frame: the capture renders on its own.
    ASSERT_TRUE(RenderWithNextFrame(cam, same, [&] { ++drawn; }));
    // The request above was accepted while cam was on the screen. This camera and the cleared tag
    // change who is shown before the frame is drawn, but the capture must still be taken from cam
    // at the origin, not from y 5.
    Camera& other = MakeCamera("MainCamera");
    other.Object().SetLocalPosition({0, 5, 0});
    cam.Object().SetTag("");
    EXPECT_TRUE(Drawn().captures.empty());
    EXPECT_EQ(device.ownRenders, 1);
    EXPECT_EQ(device.own.camera.position, (Vec3{0, 0, 0})) << "through the capture's camera";
    EXPECT_FALSE(device.own.onScreen) << "a capture's own render has no on-screen elements";
    EXPECT_EQ(drawn, 1) << "the device runs a shared capture's callback; the world runs its own";
    // A target released before the frame takes its capture along.
    ASSERT_FALSE(RenderWithNextFrame(cam, same, [&] { ++drawn; })) << "no longer shown";
    ASSERT_TRUE(RenderWithNextFrame(other, same, [&] { ++drawn; }));
    // The request is already pending here, so releasing the target has to drop it, or the next
    // view would carry a capture into a released target.
    same.Release();
    EXPECT_TRUE(Drawn().captures.empty());
}

TEST(QualityPick, TheLowFramesCostAllowsTheLevelsThatStayWithinADisplaysFrame) {
    // The rows sit on both sides of each limit: unpaced, High ends between 7.5 and 9.5 ms and
    // Medium between 9.5 and 11; paced, they end between 16.7 and 25 and between 25 and 40. So
    // 16.7 ms is High when paced, although 11 is already Low when not. A cost of 0 gives Low, not
    // High.
    struct Case {
        double lowMs;
        bool paced;
        Quality want;
    } cases[] = {
        {4, false, Quality::High},   {7.5, false, Quality::High}, {9.5, false, Quality::Medium},
        {11, false, Quality::Low},   {0, false, Quality::Low},    {16.7, true, Quality::High},
        {25, true, Quality::Medium}, {40, true, Quality::Low},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PickQuality(c.lowMs, c.paced), c.want) << c.lowMs << (c.paced ? " paced" : "");
}

TEST_F(FrameBuilding, TheFirstLevelsFramesChooseTheQualityOnceAndThePlayersChoiceStands) {
    MakeCamera();
    device.costMs = 5;
    world().SetActiveBuildIndex(0);  // the menu measures nothing
    for (int i = 0; i < 200; ++i) EXPECT_EQ(Drawn().quality, Quality::Low);
    // A value below zero means that no quality is stored yet.
    EXPECT_LT(SettingValue(world().prefs(), SettingKeys::kQuality), 0);
    world().SetActiveBuildIndex(1);
    for (int i = 0; i < 200; ++i) Frame();
    EXPECT_EQ(device.last.quality, Quality::High) << "5 ms at Low leaves room for everything";
    EXPECT_FLOAT_EQ(SettingValue(world().prefs(), SettingKeys::kQuality), 2.0f);
    // Written straight to the store in the player's place, over the 2 that stood for High; 1 is
    // Medium. At 50 ms a new measurement would pick Low, paced or not, so Medium shows that none
    // took effect.
    world().prefs().SetFloat(SettingKeys::kQuality.key, 1.0f);
    device.costMs = 50;
    for (int i = 0; i < 200; ++i) Frame();
    EXPECT_EQ(device.last.quality, Quality::Medium) << "the stored choice is never measured again";
}

}  // namespace
}  // namespace gloam::testing
