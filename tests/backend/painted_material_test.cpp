// Painted materials as the renderer draws them: their maps from the content's
// textures, and the pattern standing in when the maps are missing.
#include "backend/gl_fixture.h"
#include "engine/devices/frame_view.h"
#include "engine/services/content.h"

namespace gloam::testing {
namespace {

class PaintedDraw : public GlTest {
protected:
    // A wall 4 wide filling the view at 3 in front of the camera, in a flat light.
    FrameView Wall(Material m) {
        FrameView v;
        v.width = width;
        v.height = height;
        v.hasCamera = true;
        v.camera.flashlight = false;
        v.camera.fogDensity = 0;
        v.camera.ambient = 1.0f;
        MeshItem wall;
        wall.position = {0, 0, 3};
        wall.size = {6, 4, 0.2f};
        wall.depth = 3;
        wall.radius = 4;
        wall.material = m;
        v.meshes.push_back(wall);
        return v;
    }
    std::vector<uint8_t> Draw(const FrameView& v) {
        RenderTarget target(width, height);
        std::vector<uint8_t> px;
        EXPECT_TRUE(renderer().RenderView(v, &target));
        EXPECT_TRUE(renderer().ReadPixels(target, 0, 0, width, height, px));
        renderer().ReleaseTarget(target);
        return px;
    }
    // How many distinct red values one column down the middle holds.
    static int Shades(const std::vector<uint8_t>& px, int w, int h) {
        std::vector<bool> seen(256);
        int n = 0;
        for (int y = 0; y < h; ++y) {
            uint8_t r = px[(size_t(y) * size_t(w) + size_t(w / 2)) * 3];
            if (!seen[r]) ++n, seen[r] = true;
        }
        return n;
    }
};

Material Grey(Painted p, Pattern pattern = Pattern::None) {
    Material m;
    m.colour = {0.4f, 0.4f, 0.4f};
    m.painted = p;
    m.pattern = pattern;
    return m;
}

TEST_F(PaintedDraw, BricksShowTheirMapsColourAndJointsAtEveryQuality) {
    auto plain = Draw(Wall(Grey(Painted::None)));
    EXPECT_LE(Shades(plain, width, height), 2) << "a plain wall is one colour";
    for (Quality q : {Quality::Low, Quality::Medium, Quality::High}) {
        FrameView v = Wall(Grey(Painted::BrickMortar));
        v.quality = q;
        auto px = Draw(v);
        EXPECT_GT(Shades(px, width, height), 20) << QualityName(q) << ": bricks and mortar";
        long r = 0, b = 0;
        for (size_t i = 0; i < px.size(); i += 3) r += px[i], b += px[i + 2];
        EXPECT_GT(r, b * 3 / 2) << QualityName(q) << ": the map's red bricks under a grey tint";
    }
}

TEST_F(PaintedDraw, ReliefAboveLowCatchesALightFromTheSide) {
    // A lamp low and to the left: above Low the normal map lights the bricks'
    // left edges and shades their right ones, so the two sides of a joint differ.
    auto edges = [&](Quality q) {
        FrameView v = Wall(Grey(Painted::BrickMortar));
        v.quality = q;
        v.camera.ambient = 0;
        LightItem lamp;
        lamp.position = {-3, 0, 2.8f};
        lamp.intensity = 3;
        lamp.range = 8;
        v.lights.push_back(lamp);
        auto px = Draw(v);
        long sum = 0;
        for (int y = height / 4; y < height * 3 / 4; ++y)
            for (int x = width / 4; x < width * 3 / 4; ++x) {
                size_t i = (size_t(y) * size_t(width) + size_t(x)) * 3;
                sum += std::abs(int(px[i]) - int(px[i + 3]));
            }
        return sum;
    };
    EXPECT_GT(edges(Quality::Medium), edges(Quality::Low) * 5 / 4);
}

TEST_F(PaintedDraw, MissingMapsLeaveTheMeshItsPattern) {
    TempDir empty;
    SetContentDir(empty.path());
    auto painted = Draw(Wall(Grey(Painted::StoneWet, Pattern::Stone)));
    auto pattern = Draw(Wall(Grey(Painted::None, Pattern::Stone)));
    SetContentDir("");
    EXPECT_EQ(painted, pattern);
}

}  // namespace
}  // namespace gloam::testing
