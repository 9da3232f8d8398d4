// On-screen elements as drawn: button looks, text and its fade, the fade to
// black, sliders.
#include "backend/gl/gl_ui.h"
#include "backend/gl_fixture.h"
#include "engine/services/player_settings.h"
#include "engine/ui/captions.h"
#include "platform/audio.h"

namespace gloam::testing {
namespace {

// Draws single on-screen elements and judges them by the pixels read back. Each test places
// elements on the shared canvas with Element, sets their fields, and calls FrameAndRead, whose
// result is a picture of that moment: after a change a new one must be taken. At and MaxIn look
// into such a picture with y upward, the way elements are placed, while Rgb and Near compare it
// with the colours that were set. Only the text decoding test does without the canvas and the
// fixture.
class UiDraw : public GlTest {
protected:
    void SetUp() override {
        // The base fixture comes first, since the canvas is made in what it sets up.
        GlTest::SetUp();
        canvas = &Make("Canvas");
        // The tests use the same numbers to place an element and to read its pixels, so they count
        // on one canvas unit being one pixel.
        canvas->Add<Canvas>().referenceResolution = {320, 180};
    }
    GameObject& Element(const char* name, Vec2 at, Vec2 size) {
        GameObject& o = Make(name, canvas);
        o.SetLocalPosition({at.x, at.y, 0});
        o.Add<UiElement>().size = size;
        return o;
    }
    // The pixel at screen position (x, y upward).
    std::array<int, 3> At(const std::vector<uint8_t>& px, int x, int y) {
        // Rows are stored from the top, three bytes a pixel, so y is turned over. At 320x180 the
        // pixel (0, 0) starts at 179 * 320 * 3 = 171840. There is no range check: x and y must lie
        // on the screen.
        size_t i = (size_t(height - 1 - y) * size_t(width) + size_t(x)) * 3;
        return {px[i], px[i + 1], px[i + 2]};
    }
    static std::array<int, 3> Rgb(Vec3 c) {
        // Adding 0.5 rounds to the nearest step, so 0.5 becomes 128 and not 127.
        return {int(c.x * 255 + 0.5f), int(c.y * 255 + 0.5f), int(c.z * 255 + 0.5f)};
    }
    // The tolerance is for each channel, in steps of 255, and allows for rounding on the way
    // through the drawing.
    static bool Near(std::array<int, 3> a, std::array<int, 3> b, int tol = 2) {
        for (int i = 0; i < 3; ++i)
            if (std::abs(a[i] - b[i]) > tol) return false;
        return true;
    }
    // The brightest single channel in the box, both corners included. A result of 0 means that the
    // whole box is black.
    int MaxIn(const std::vector<uint8_t>& px, int x0, int y0, int x1, int y1) {
        int m = 0;
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x)
                for (int v : At(px, x, y)) m = std::max(m, v);
        return m;
    }
    GameObject* canvas = nullptr;
};

TEST_F(UiDraw, ButtonShowsNormalHeldAndNonInteractableLooks) {
    GameObject& o = Element("Button", {160, 90}, {100, 40});
    auto& b = o.Add<Button>();
    b.normalColour = {0.2f, 0.4f, 0.6f};
    b.pressedColour = {0.8f, 0.3f, 0.1f};
    b.disabledColour = {0.5f, 0.5f, 0.5f};
    EXPECT_TRUE(Near(At(FrameAndRead(), 160, 90), Rgb(b.normalColour)));
    // Set directly, so no pointer has to press the button for its look to change.
    b.held = true;
    EXPECT_TRUE(Near(At(FrameAndRead(), 160, 90), Rgb(b.pressedColour)));
    b.SetInteractable(false);  // the disabled look wins over a pointer still holding it
    EXPECT_TRUE(Near(At(FrameAndRead(), 160, 90), Rgb(b.disabledColour)));
    std::vector<uint8_t> px = FrameAndRead();
    // The button covers x 110 to 210 and y 70 to 110, so (20, 20) is well clear of it.
    EXPECT_TRUE(Near(At(px, 20, 20), {0, 0, 0})) << "nothing drawn outside the button";
}

TEST_F(UiDraw, ColouredImageOnAButtonKeepsItsColour) {
    GameObject& o = Element("Swatch", {160, 90}, {60, 60});
    o.Add<Image>().colour = {0.9f, 0.1f, 0.1f};
    auto& b = o.Add<Button>();
    EXPECT_TRUE(Near(At(FrameAndRead(), 160, 90), Rgb({0.9f, 0.1f, 0.1f})));
    b.SetInteractable(false);
    auto dim = At(FrameAndRead(), 160, 90);
    // The same red read about 230 while the button could be pressed.
    EXPECT_LT(dim[0], 200) << "a non-interactable swatch is shaded";
}

TEST_F(UiDraw, TextFadesWithItsAlpha) {
    GameObject& o = Element("Message", {160, 90}, {300, 40});
    auto& t = o.Add<TextLabel>();
    t.SetText("HHHH");
    t.fontSize = 30;
    EXPECT_GT(MaxIn(FrameAndRead(), 100, 75, 220, 105), 240);
    t.alpha = 0.5f;
    int half = MaxIn(FrameAndRead(), 100, 75, 220, 105);
    // Half of full white over black is about 128; the bounds leave room on both sides for smoothed
    // edges.
    EXPECT_GT(half, 110);
    EXPECT_LT(half, 145);
    t.alpha = 0;
    EXPECT_EQ(MaxIn(FrameAndRead(), 0, 0, width - 1, height - 1), 0);
}

TEST_F(UiDraw, CaptionDrawsOverItsRaisedButton) {
    GameObject& b = Element("Button", {160, 90}, {200, 60});
    b.FindPtr<UiElement>()->order = 2;  // raised among its siblings, not over its own children
    b.Add<Image>().colour = {0.1f, 0.1f, 0.1f};
    b.Add<Button>();
    GameObject& caption = Make("Caption", &b);
    caption.Add<UiElement>().size = {180, 50};
    auto& t = caption.Add<TextLabel>();
    t.SetText("HHHH");
    t.fontSize = 30;
    // The button's own image is only about 26 bright, so anything above 230 must be the caption on
    // top of it.
    EXPECT_GT(MaxIn(FrameAndRead(), 100, 75, 220, 105), 230);
}

TEST_F(UiDraw, LeftAlignedTextStartsAtTheElementsLeftEdge) {
    GameObject& o = Element("Label", {160, 90}, {200, 40});
    auto& t = o.Add<TextLabel>();
    t.SetText("I");
    t.align = TextLabel::Align::Left;
    std::vector<uint8_t> px = FrameAndRead();
    // The element is 200 wide around x 160, so its left edge is at 60. The strip around 160, where
    // a centred letter would stand, must stay black.
    EXPECT_GT(MaxIn(px, 60, 75, 75, 105), 200);
    EXPECT_EQ(MaxIn(px, 150, 75, 170, 105), 0);
}

TEST_F(UiDraw, FullScreenFadeCoversTheSceneEvenOnAnotherShape) {
    ScreenSize(400, 180);  // wider than the reference: bands at the sides
    GameObject& cam = Make("Camera", nullptr, "MainCamera");
    // A white scene, so any place the black fade misses shows up.
    cam.Add<Camera>().clearColour = {1, 1, 1};
    GameObject& fade = Element("Fade", {160, 90}, {320, 180});
    auto& img = fade.Add<Image>();
    img.colour = {0, 0, 0};
    img.alpha = 0;
    // The 320 wide canvas leaves (400 - 320) / 2 = 40 pixels at each side, so x 5 lies in a band
    // outside the fade's own rectangle. At alpha 0 the scene must show there unchanged.
    EXPECT_GT(At(FrameAndRead(), 5, 90)[0], 250);
    img.alpha = 1;
    std::vector<uint8_t> px = FrameAndRead();
    EXPECT_EQ(MaxIn(px, 0, 0, width - 1, height - 1), 0) << "the fade reaches the screen's edges";
}

TEST_F(UiDraw, SliderFillFollowsItsValue) {
    GameObject& o = Element("Volume", {160, 90}, {200, 20});
    auto& s = o.Add<Slider>();
    s.SetValueQuiet(0.25f);
    std::vector<uint8_t> px = FrameAndRead();
    // The slider runs from x 60 to 260, so a value of 0.25 ends its fill at 110: x 80 is filled
    // and x 210 is bare track. At 1.0 the fill must reach x 210 too.
    auto fill = At(px, 60 + 20, 90), track = At(px, 60 + 150, 90);
    EXPECT_GT(fill[0], track[0] + 40) << "left of the value is filled";
    s.SetValueQuiet(1.0f);
    px = FrameAndRead();
    EXPECT_TRUE(Near(At(px, 60 + 150, 90), fill));
}

}  // namespace
}  // namespace gloam::testing

namespace gloam::testing {
namespace {

TEST_F(UiDraw, DisplayTextIsOutlinedSoItReadsOverABrightWall) {
    // Pale letters on a pale panel: the sans has nothing dark about it, the
    // display face's outline does.
    GameObject& panel = Element("Panel", {160, 90}, {320, 180});
    panel.Add<Image>().colour = {0.85f, 0.82f, 0.75f};
    GameObject& o = Element("Title", {160, 90}, {300, 60});
    auto& t = o.Add<TextLabel>();
    t.SetText("GLOAM");
    t.fontSize = 48;
    t.colour = {0.95f, 0.9f, 0.8f};
    // Takes a new picture at each call, so the second call sees the changed font. Red alone is
    // enough: the panel is about 217 and the letters about 242, so only an outline can bring it
    // low.
    auto darkest = [&] {
        auto px = FrameAndRead();
        int m = 255;
        for (int y = 60; y <= 120; ++y)
            for (int x = 60; x <= 260; ++x) m = std::min(m, At(px, x, y)[0]);
        return m;
    };
    EXPECT_GT(darkest(), 180);
    t.font = TextLabel::Font::Display;
    EXPECT_LT(darkest(), 60);
}

TEST(TextDecode, Utf8IntoCodePointsWithBrokenBytesAsQuestionMarks) {
    struct Case {
        // Some literals are split after a hex escape, because a following a or b is itself a hex
        // digit and would be read as part of the escape.
        const char* text;
        std::u32string want;
    } cases[] = {
        {"Cheie", U"Cheie"},
        {"\xC8\x99i \xC8\x9B"
         "a\xC4\x83",
         U"\u0219i \u021Ba\u0103"},  // și ța + ă
        {"\xE2\x80\xA6", U"\u2026"},
        {"a\xC8", U"a?"},  // cut short at the end
        {"\xC8"
         "a",
         U"?a"},  // a lead byte without its follower
        {"\xFF\xFE", U"??"},
        {"\xE2\x80"
         "b",
         U"?"
         "?"
         "b"},  // both bytes of a broken sequence
    };
    for (const Case& c : cases) {
        // Each byte that fits no character gives one question mark, and decoding goes on after it.
        // In the last case E2 opens a three-byte character, 80 continues it, but b cannot, so the
        // result is two question marks and then b.
        auto got = gl::TextAtlas::Decode(c.text);
        EXPECT_EQ(std::u32string(got.begin(), got.end()), c.want) << c.text;
    }
}

TEST_F(UiDraw, AccentedLettersAreDrawn) {
    GameObject& o = Element("Message", {160, 90}, {300, 40});
    auto& t = o.Add<TextLabel>();
    t.SetText("\xC8\x98\xC8\x9A\xC4\x82");  // ȘȚĂ
    t.fontSize = 30;
    std::vector<uint8_t> accented = FrameAndRead();
    // Brightness alone proves little, as question marks would be just as bright; the comparison
    // below settles it.
    EXPECT_GT(MaxIn(accented, 100, 75, 220, 105), 240);
    t.SetText("???");  // what letters missing from the atlas would look like
    std::vector<uint8_t> missing = FrameAndRead();
    size_t differ = 0;
    // Counts differing bytes, not pixels: more than 300 of them means at least 101 pixels changed.
    for (size_t i = 0; i < accented.size(); ++i) differ += accented[i] != missing[i];
    EXPECT_GT(differ, 300u) << "the accented letters have glyphs of their own";
}

}  // namespace
}  // namespace gloam::testing

namespace gloam::testing {
namespace {

TEST_F(UiDraw, HoverChosenAndLockedLooksTellThemselvesApart) {
    GameObject& o = Element("Button", {80, 90}, {60, 40});
    auto& b = o.Add<Button>();
    b.normalColour = {0.2f, 0.2f, 0.2f};
    b.hoverColour = {0.4f, 0.4f, 0.4f};
    b.hovered = true;
    EXPECT_TRUE(Near(At(FrameAndRead(), 80, 90), Rgb(b.hoverColour)));

    // A chosen swatch keeps its colour and wears a frame; a locked one fades.
    GameObject& chosen = Element("Chosen", {200, 90}, {40, 40});
    chosen.Add<Image>().colour = {0.9f, 0.1f, 0.1f};
    auto& c = chosen.Add<Button>();
    // This and the place are all that set the chosen swatch apart from the locked one: both have
    // the same colour and cannot be pressed.
    c.choice = true;
    c.SetInteractable(false);
    GameObject& locked = Element("Locked", {280, 90}, {40, 40});
    locked.Add<Image>().colour = {0.9f, 0.1f, 0.1f};
    locked.Add<Button>().SetInteractable(false);
    auto px = FrameAndRead();
    EXPECT_TRUE(Near(At(px, 200, 90), Rgb({0.9f, 0.1f, 0.1f})));
    // The swatch is 40 high around y 90, so its top edge is at 110 and y 112 falls in the frame.
    auto frame = At(px, 200, 112);  // just outside the swatch, inside its frame
    EXPECT_GT(frame[1], 150) << "the chosen swatch has a light frame";
    auto faded = At(px, 280, 90);
    EXPECT_LT(faded[0], 120) << "a locked swatch is faded, not just shaded";
    EXPECT_TRUE(Near(At(px, 280, 112), {0, 0, 0})) << "and has no frame";
}

// Captions as drawn: a played door's words light the bottom of the screen, and
// nothing is drawn for it with captions off.
TEST_F(UiDraw, APlayedSoundsCaptionIsDrawnAtTheBottomOnlyWithCaptionsOn) {
    ScreenSize(640, 360);
    // Loaded before the sound plays, so that the clip called creak has words to show.
    LoadCaptions(world().assets(), DefaultCaptionsFile(), world().log());
    SoundClip& creak = world().assets().Clip("creak");
    creak.sampleRate = 8000;
    // The samples are silent, so the caption has to come from the playing and not from the
    // loudness.
    creak.samples.assign(8000, 0);  // a second
    SoundSource& door = Make("Door").Add<SoundSource>();
    door.clip = Ref<SoundClip>(&creak);
    door.Play();
    std::vector<uint8_t> px = FrameAndRead();
    EXPECT_LT(MaxIn(px, 0, 0, width - 1, height - 1), 40) << "drawn with captions off";

    world().prefs().SetFloat(SettingKeys::kCaptions.key, 1);
    // Played a second time so that a sound starts with the setting on; the first one started with
    // it off.
    door.Play();
    px = FrameAndRead();
    // Looks for the words in the lowest quarter, y 0 to 90, and below for darkness in the upper
    // half, from y 180.
    EXPECT_GT(MaxIn(px, 0, 0, width - 1, height / 4), 150) << "no caption at the bottom";
    EXPECT_LT(MaxIn(px, 0, height / 2, width - 1, height - 1), 40) << "drawn above the bottom";
}

}  // namespace
}  // namespace gloam::testing
