// A window that keeps its picture while nothing on it changes: a frame is
// drawn again only after a change to the view, the on-screen elements, an
// animation (a flickering light at its own steps) or a request.
#include <functional>

#include "backend/gl_fixture.h"

namespace gloam::testing {
namespace {

class RedrawOnChange : public GlTest {
protected:
    void Build() {
        GameObject& cam = Make("Camera", nullptr, "MainCamera");
        cam.Add<Camera>().flashlight = false;
        box = &Make("Box");
        box->SetLocalPosition({0, 0, 4});
        box->Add<MeshDrawer>().material.emissive = {1, 0.5f, 0.2f};
        GameObject& canvas = Make("Canvas");
        canvas.Add<Canvas>();
        GameObject& t = Make("Title", &canvas);
        t.Add<UiElement>();
        title = &t.Add<TextLabel>();
        title->SetText("Gloam");
        lamp = &Make("Lamp").Add<Light>();
        renderer().SetRedrawOnlyOnChange(true);
        Frame();
    }
    bool Drawn() {
        Frame();
        return renderer().LastFrameDrawn();
    }
    GameObject* box = nullptr;
    TextLabel* title = nullptr;
    Light* lamp = nullptr;
};

TEST_F(RedrawOnChange, OnlyAChangeDrawsTheFrameAgain) {
    Build();
    ASSERT_FALSE(Drawn()) << "nothing changed";
    long views = renderer().viewsDrawn;
    EXPECT_FALSE(Drawn());
    EXPECT_EQ(renderer().viewsDrawn, views) << "a kept frame draws no view";
    struct Case {
        const char* what;
        std::function<void()> change;
    } cases[] = {
        {"a mesh moved",
         [&] {
             box->SetLocalPosition({0.5f, 0, 4});
         }},
        {"a text changed", [&] { title->SetText("Gloam!"); }},
        {"a text faded", [&] { title->alpha = 0.5f; }},
        {"a light dimmed", [&] { lamp->intensity *= 0.5f; }},
        {"a mesh switched off", [&] { box->FindPtr<MeshDrawer>()->SetEnabled(false); }},
        {"a redraw requested", [&] { renderer().RequestRedraw(); }},
    };
    for (const Case& c : cases) {
        c.change();
        EXPECT_TRUE(Drawn()) << c.what;
        EXPECT_FALSE(Drawn()) << c.what << ", then nothing more";
    }
}

TEST_F(RedrawOnChange, AFlickeringLightDrawsAtItsOwnRateNotEveryFrame) {
    Build();
    lamp->Object().SetLocalPosition({0, 0, 3});
    lamp->flicker = 1;
    Frame();
    int drawn = 0;
    for (int i = 0; i < 120; ++i) {  // two seconds at 60 frames a second
        Frame(1.0f / 60);
        drawn += renderer().LastFrameDrawn();
    }
    EXPECT_GE(drawn, 36) << "the flicker moves 20 times a second";
    EXPECT_LE(drawn, 44);
}

}  // namespace
}  // namespace gloam::testing
