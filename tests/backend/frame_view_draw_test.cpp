// The renderer draws hand-built frame views: no scene behind them.
#include "backend/gl_fixture.h"
#include "engine/devices/frame_view.h"

namespace gloam::testing {
namespace {

class FrameViewDraw : public GlTest {
protected:
    // A camera at the origin looking along +z at one glowing box.
    FrameView View() {
        FrameView v;
        v.width = width;
        v.height = height;
        v.hasCamera = true;
        v.camera.flashlight = false;
        v.camera.clearColour = {0, 0, 0.5f};
        v.camera.fogDensity = 0;
        MeshItem box;
        box.position = {0, 0, 4};
        box.depth = 4;
        box.radius = 1;
        box.material.colour = {0, 0, 0};
        box.material.emissive = {1, 0.5f, 0};
        v.meshes.push_back(box);
        return v;
    }
    const uint8_t* At(const std::vector<uint8_t>& px, int x, int y) {
        return &px[(size_t(y) * size_t(width) + size_t(x)) * 3];
    }
};

TEST_F(FrameViewDraw, MeshesLightsAndTheClearColourComeFromTheViewAlone) {
    RenderTarget target(width, height);
    FrameView v = View();
    ASSERT_TRUE(renderer().RenderView(v, &target));
    std::vector<uint8_t> px;
    ASSERT_TRUE(renderer().ReadPixels(target, 0, 0, width, height, px));
    const uint8_t* centre = At(px, width / 2, height / 2);
    EXPECT_GT(centre[0], 200);
    EXPECT_GT(centre[1], 100);  // orange, gamma encoded
    EXPECT_LT(centre[1], centre[0] - 30);
    EXPECT_LT(centre[2], 30);
    const uint8_t* corner = At(px, 2, 2);
    EXPECT_EQ(corner[0], 0);
    EXPECT_NEAR(corner[2], 128, 2);
    // A dark box lit by a point light beside it: the lit side is brighter.
    v.meshes[0].material = {};
    v.meshes[0].material.colour = {0.8f, 0.8f, 0.8f};
    v.camera.ambient = 0;
    LightItem lamp;
    lamp.position = {-2, 0, 3};
    lamp.intensity = 2;
    lamp.range = 6;
    v.lights.push_back(lamp);
    ASSERT_TRUE(renderer().RenderView(v, &target));
    ASSERT_TRUE(renderer().ReadPixels(target, 0, 0, width, height, px));
    int left = At(px, width / 2 - 10, height / 2)[0], right = At(px, width / 2 + 10, height / 2)[0];
    EXPECT_GT(left, right + 5) << "the lamp stands to the left";
    renderer().ReleaseTarget(target);
}

TEST_F(FrameViewDraw, OnScreenItemsGoOverTheViewAndAKeptFrameIsNotDrawnAgain) {
    FrameView v = View();
    v.onScreen = true;
    UiItem panel;
    panel.rect = {{0, 0}, {40, 40}};  // bottom-left corner, y upward
    panel.colour = {0, 1, 0};
    v.ui.push_back(panel);
    renderer().SetRedrawOnlyOnChange(true);
    renderer().DrawFrame(v);
    EXPECT_TRUE(renderer().LastFrameDrawn());
    std::vector<uint8_t> px;
    ASSERT_TRUE(renderer().ReadScreen(0, 0, width, height, px));
    const uint8_t* p = At(px, 10, height - 10);
    EXPECT_EQ(p[1], 255);
    EXPECT_EQ(p[0], 0);
    renderer().DrawFrame(v);
    EXPECT_FALSE(renderer().LastFrameDrawn()) << "the same view";
    v.ui[0].alpha = 0.5f;
    renderer().DrawFrame(v);
    EXPECT_TRUE(renderer().LastFrameDrawn()) << "an element faded";
    v.meshes[0].position.x += 0.1f;
    renderer().DrawFrame(v);
    EXPECT_TRUE(renderer().LastFrameDrawn()) << "a mesh moved";
}

// The torch is carried in the right hand above Low: a pillar close in front
// throws its shadow on the wall behind, to its left as the eye sees it.
TEST_F(FrameViewDraw, AboveLowThePillarHidesTheWallBehindItFromTheTorch) {
    FrameView v = View();
    v.meshes.clear();
    v.camera.flashlight = true;
    v.camera.ambient = 0;
    auto mesh = [&](Vec3 at, Vec3 size) {
        MeshItem m;
        m.position = at;
        m.size = size;
        m.depth = at.z;
        m.radius = 0.5f * size.Length();
        m.material.colour = {0.7f, 0.7f, 0.7f};
        m.material.roughness = 0.9f;
        v.meshes.push_back(m);
    };
    mesh({0, 0, 1.5f}, {0.4f, 4, 0.4f});  // the pillar
    mesh({0, 0, 8}, {12, 8, 0.2f});       // the wall
    RenderTarget target(width, height);
    auto wallAt = [&](Quality q, int x) {
        v.quality = q;
        std::vector<uint8_t> px;
        EXPECT_TRUE(renderer().RenderView(v, &target));
        EXPECT_TRUE(renderer().ReadPixels(target, 0, 0, width, height, px));
        return int(At(px, x, height / 2)[0]);
    };
    int lowShade = wallAt(Quality::Low, 128), lowLit = wallAt(Quality::Low, 190);
    int shade = wallAt(Quality::Medium, 128), lit = wallAt(Quality::Medium, 190);
    EXPECT_GT(lowShade, 30) << "without shadows the torch lights the wall beside the pillar";
    EXPECT_LT(shade, lowShade / 2) << "in the pillar's shadow";
    EXPECT_GT(lit, lowLit / 2) << "the rest of the wall stays lit";
    EXPECT_LT(wallAt(Quality::High, 128), lowShade / 2) << "High keeps the torch's shadow";
    renderer().ReleaseTarget(target);
}

// High finishes the view: the same picture, its corners a little darker, and
// a glow spilling around what shines.
TEST_F(FrameViewDraw, HighAddsAVignetteAndABloomAroundWhatShines) {
    FrameView v = View();
    v.camera.flashlight = true;  // its shadow's pass comes first
    v.meshes[0].material.emissive = {1, 1, 1};
    MeshItem wall;  // grey behind it all
    wall.position = {0, 0, 10};
    wall.size = {40, 40, 0.1f};
    wall.depth = 10;
    wall.radius = 28;
    wall.material.colour = {0, 0, 0};
    wall.material.emissive = {0.09f, 0.09f, 0.09f};
    v.meshes.push_back(wall);
    RenderTarget target(width, height);
    auto draw = [&](Quality q) {
        v.quality = q;
        std::vector<uint8_t> px;
        EXPECT_TRUE(renderer().RenderView(v, &target));
        EXPECT_TRUE(renderer().ReadPixels(target, 0, 0, width, height, px));
        return px;
    };
    std::vector<uint8_t> medium = draw(Quality::Medium), high = draw(Quality::High);
    int cx = width / 2, cy = height / 2;
    EXPECT_GE(At(high, cx, cy)[0] + 4, At(medium, cx, cy)[0])
        << "the middle as it was, or brighter";
    EXPECT_LT(At(high, 3, 3)[0] + 8, At(medium, 3, 3)[0]) << "darker corners";
    // Just beside the glowing box the bloom brightens the grey behind it.
    int beside = cx + int(float(height) * 0.16f);
    EXPECT_GT(At(high, beside, cy)[0], At(medium, beside, cy)[0] + 4);
    renderer().ReleaseTarget(target);
}

// At High the room's flickering lamp casts shadows too: a shelf under it
// hides the floor beneath from it, seen from beside and above.
TEST_F(FrameViewDraw, AtHighTheRoomsFlickeringLampCastsShadows) {
    FrameView v = View();
    v.meshes.clear();
    v.camera.ambient = 0;
    v.camera.position = {0, 3, -3};
    v.camera.rotation = Quat::Euler(45, 0, 0);  // down toward the floor ahead
    auto mesh = [&](Vec3 at, Vec3 size) {
        MeshItem m;
        m.position = at;
        m.size = size;
        m.depth = Distance(at, v.camera.position);
        m.radius = 0.5f * size.Length();
        m.material.colour = {0.7f, 0.7f, 0.7f};
        v.meshes.push_back(m);
    };
    mesh({0, 1, 0}, {0.6f, 0.3f, 0.6f});  // a shelf in mid-air
    mesh({0, 0, 0}, {10, 0.1f, 10});      // the floor
    LightItem lamp;
    lamp.position = {0, 2.5f, 0};
    lamp.range = 8;
    lamp.intensity = 3;
    lamp.flickers = true;
    v.lights.push_back(lamp);
    RenderTarget target(width, height);
    auto floorBelow = [&](Quality q) {
        v.quality = q;
        std::vector<uint8_t> px;
        EXPECT_TRUE(renderer().RenderView(v, &target));
        EXPECT_TRUE(renderer().ReadPixels(target, 0, 0, width, height, px));
        // The floor just this side of the shelf, where the lamp's shadow falls.
        return int(At(px, width / 2, height / 2)[0]);
    };
    int medium = floorBelow(Quality::Medium), high = floorBelow(Quality::High);
    EXPECT_GT(medium, 40) << "lit by the lamp without shadows";
    EXPECT_LT(high, medium / 2) << "the shelf's shadow";
    renderer().ReleaseTarget(target);
}

}  // namespace
}  // namespace gloam::testing
