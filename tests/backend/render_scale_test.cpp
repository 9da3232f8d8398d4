// The 3D view below full resolution: drawn smaller and scaled up to the
// screen, the on-screen elements still at full resolution; and the dynamic
// resolution that keeps frames within their budget.
#include "backend/gl_fixture.h"

namespace gloam::testing {
namespace {

class RenderScale : public GlTest {
protected:
    // A checkerboard wall in view and a panel on screen.
    void Build() {
        GameObject& cam = Make("Camera", nullptr, "MainCamera");
        cam.SetLocalPosition({0, 0, -3});  // cameras look along +z
        cam.Add<Camera>().flashlight = false;
        GameObject& wall = Make("Wall");
        auto& m = wall.Add<MeshDrawer>();
        m.primitive = Primitive::Quad;
        m.size = {8, 8, 1};
        m.material.colour = {0, 0, 0};
        m.material.emissive = {0.2f, 0.6f, 0.9f};
        m.material.pattern = Pattern::Checker;
        m.material.patternScale = 7;
        GameObject& canvas = Make("Canvas");
        canvas.Add<Canvas>().referenceResolution = {float(width), float(height)};
        GameObject& panel = Make("Panel", &canvas);
        panel.SetLocalPosition({60, 60, 0});
        panel.Add<UiElement>().size = {41, 41};
        panel.Add<Image>().colour = {1, 1, 1};
    }
    static double MeanDifference(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) {
        double d = 0;
        for (size_t i = 0; i < a.size(); ++i) d += std::abs(int(a[i]) - int(b[i]));
        return d / double(a.size());
    }
    // Pixels of rows y0..y1 and columns x0..x1 (from the top left).
    std::vector<uint8_t> Area(const std::vector<uint8_t>& px, int x0, int y0, int x1, int y1) {
        std::vector<uint8_t> out;
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x)
                for (int k = 0; k < 3; ++k)
                    out.push_back(px[(size_t(y) * size_t(width) + size_t(x)) * 3 + size_t(k)]);
        return out;
    }
};

TEST_F(RenderScale, SmallerViewIsScaledUpUnderFullResolutionElements) {
    Build();
    std::vector<uint8_t> full = FrameAndRead();
    long views = renderer().viewsDrawn;
    renderer().SetRenderScale(0.5f);
    std::vector<uint8_t> half = FrameAndRead();
    EXPECT_EQ(renderer().viewsDrawn - views, 1) << "one view, drawn smaller";
    ASSERT_EQ(half.size(), full.size());
    EXPECT_NE(half, full) << "the view was drawn at half the resolution";
    EXPECT_LT(MeanDifference(half, full), 40) << "and still shows the same picture";
    // The panel (pixels 40 to 79 from the bottom left) is the same to its edge
    // pixels: drawn at full resolution over the scaled view, not scaled with it.
    int top = height - 1 - 79, bottom = height - 1 - 40;
    EXPECT_EQ(Area(half, 40, top, 79, bottom), Area(full, 40, top, 79, bottom));
    renderer().SetRenderScale(1.0f);
    EXPECT_EQ(FrameAndRead(), full) << "full scale draws straight to the screen again";
}

TEST_F(RenderScale, DynamicResolutionFollowsTheFrameBudget) {
    struct Case {
        double frameMs;
        float lowest, highest;  // where the scale settles after many frames
    } cases[] = {
        {100.0, 0.5f, 0.5f},   // far over: down to the floor, half the render scale
        {20.0, 0.75f, 0.95f},  // a little over: part of the way
        {5.0, 1.0f, 1.0f},     // well under: back to full
    };
    renderer().SetDynamicResolution(true, 16.0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.frameMs);
        // Cost follows pixels: a frame at scale s costs frameMs * s * s.
        for (int i = 0; i < 400; ++i) {
            float s = renderer().ViewScale();
            renderer().ReportFrameTime(c.frameMs * s * s);
        }
        EXPECT_GE(renderer().ViewScale(), c.lowest);
        EXPECT_LE(renderer().ViewScale(), c.highest);
    }
    renderer().SetDynamicResolution(false);
    renderer().ReportFrameTime(100);
    EXPECT_EQ(renderer().ViewScale(), 1.0f) << "off: the render scale always";
}

TEST_F(RenderScale, DynamicResolutionKeepsNoStepThatBuysNoTime) {
    // Phases in order; the cost of a frame at scale s is fixedMs + pixelMs * s * s, and a
    // scaled view pays a copy onto the screen.
    struct Phase {
        double fixedMs, pixelMs;
        float lowest, highest;
    } phases[] = {
        {24.0, 0.0, 1.0f, 1.0f},  // over budget but not bound by pixels: full scale stays
        {26.0, 0.0, 1.0f, 1.0f},  // a little slower still: no new try
        {4.0, 40.0, 0.5f, 0.8f},  // much slower and bound by pixels: steps down again
    };
    renderer().SetDynamicResolution(true, 16.0);
    for (const Phase& p : phases) {
        SCOPED_TRACE(p.fixedMs);
        for (int i = 0; i < 400; ++i) {
            float s = renderer().ViewScale();
            renderer().ReportFrameTime(p.fixedMs + p.pixelMs * s * s + (s < 1.0f ? 2.0 : 0.0));
        }
        EXPECT_GE(renderer().ViewScale(), p.lowest);
        EXPECT_LE(renderer().ViewScale(), p.highest);
    }
}

}  // namespace
}  // namespace gloam::testing
