// SDL events into the world's input: keys, the mouse and fingers as
// pointers with screen pixels y upward, one pointer per finger.
#include "backend/sdl/sdl_input.h"

#include <cstdlib>

#include "engine/input/pointers.h"
#include "engine/services/player_settings.h"
#include "platform/ui.h"
#include "support/world_fixture.h"

namespace gloam::testing {
namespace {

// Feeds hand-built SDL events straight into SdlInput::Handle and checks what the world's input and
// pointers report afterwards. Key, Mouse and Finger each fill one zeroed event and pass it on, so
// the tests do not go through SDL's event queue. The hidden 320x180 window gives the size for
// scaling fingers and for turning y upward. Order matters: a press or a mouse movement counts
// until Frame() runs, and the tests call AfterFrame before they read Captured().
class SdlInputTest : public WorldTest {
protected:
    void SetUp() override {
        // The final 0 keeps a driver already set in the environment, so a run can choose its own.
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        // A skip here still runs TearDown, with the window and the input both null.
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
            GTEST_SKIP() << "no SDL video: " << SDL_GetError();
        window = SDL_CreateWindow("input", 0, 0, 320, 180, SDL_WINDOW_HIDDEN);
        ASSERT_NE(window, nullptr) << SDL_GetError();
        input = std::make_unique<SdlInput>(world());
        input->SetWindow(window);
    }
    void TearDown() override {
        // The input was given the window, so it goes first, then the window, then SDL's video.
        input.reset();
        if (window) SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
    void Key(Uint32 type, SDL_Keycode k) {
        SDL_Event e{};
        e.type = type;
        e.key.keysym.sym = k;
        input->Handle(e);
    }
    // Takes window pixels with y downward, as SDL reports them. Motion and button data are
    // different members of SDL's event union, so the type decides which one is filled. The
    // defaults stand for the left button of an ordinary mouse.
    void Mouse(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT, Uint32 which = 0) {
        SDL_Event e{};
        e.type = type;
        if (type == SDL_MOUSEMOTION) {
            e.motion.x = x, e.motion.y = y, e.motion.which = which;
        } else {
            e.button.x = x, e.button.y = y, e.button.button = button, e.button.which = which;
        }
        input->Handle(e);
    }
    // x and y are fractions of the window from 0 to 1, y downward, not pixels.
    void Finger(Uint32 type, SDL_FingerID id, float x, float y) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.fingerId = id;
        e.tfinger.x = x;
        e.tfinger.y = y;
        input->Handle(e);
    }
    // Keeps the order of Touches(), so the tests check the order of the fingers as well as their
    // numbers.
    std::vector<int> FingerIds() {
        std::vector<int> ids;
        for (const Touch& t : world().input().Touches()) ids.push_back(t.fingerId);
        return ids;
    }
    SDL_Window* window = nullptr;
    std::unique_ptr<SdlInput> input;
};

TEST_F(SdlInputTest, KeysByTheirLetters) {
    struct Case {
        SDL_Keycode sdl;
        // Plain Key would find the fixture's method here. Key::F below still works, because a
        // lookup before :: passes over functions.
        gloam::Key key;
    } cases[] = {{SDLK_f, Key::F},
                 {SDLK_e, Key::E},
                 {SDLK_RETURN, Key::Enter},
                 {SDLK_KP_ENTER, Key::Enter},
                 {SDLK_ESCAPE, Key::Escape},
                 {SDLK_AC_BACK, Key::Back},
                 {SDLK_3, Key::Num3},
                 {SDLK_F11, Key::F11},
                 {SDLK_LSHIFT, Key::LeftShift},
                 {SDLK_SPACE, Key::Space},
                 {SDLK_CAPSLOCK, Key::Unknown}};
    for (const Case& c : cases) EXPECT_EQ(KeyFromSdl(c.sdl), c.key) << SDL_GetKeyName(c.sdl);
    Key(SDL_KEYDOWN, SDLK_w);
    EXPECT_TRUE(world().input().Pressed(Key::W));
    // The frame ends the press but not the hold: Pressed goes false while Held stays true until
    // the key comes up.
    Frame();
    EXPECT_TRUE(world().input().Held(Key::W));
    EXPECT_FALSE(world().input().Pressed(Key::W));
    Key(SDL_KEYUP, SDLK_w);
    EXPECT_TRUE(world().input().Released(Key::W));
}

TEST_F(SdlInputTest, EscapeLeavesTheCursorToThePanelsItOpens) {
    // Escape pauses; the pause panel frees the cursor while it is shown and
    // the cursor is captured again when it goes.
    world().input().cursorLocked = true;
    Key(SDL_KEYDOWN, SDLK_ESCAPE);
    EXPECT_TRUE(world().input().Pressed(Key::Escape));
    EXPECT_TRUE(world().input().cursorLocked);
}

TEST_F(SdlInputTest, MouseIsPointerMinusOneInPixelsYUp) {
    Mouse(SDL_MOUSEMOTION, 30, 20);
    // The window is 180 high, so SDL's y of 20 becomes 180 - 20 = 160.
    EXPECT_EQ(world().input().Mouse(), (Vec2{30, 160}));
    EXPECT_FALSE(world().pointers().IsDown(-1));
    Mouse(SDL_MOUSEBUTTONDOWN, 40, 30);
    EXPECT_TRUE(world().pointers().IsDown(-1));
    EXPECT_TRUE(world().input().MouseHeld(0));
    Mouse(SDL_MOUSEBUTTONDOWN, 40, 30, SDL_BUTTON_RIGHT);
    // The right button is a pointer of its own, -2, so letting the left one go must not lift it.
    EXPECT_TRUE(world().pointers().IsDown(-2));
    Mouse(SDL_MOUSEBUTTONUP, 40, 30);
    EXPECT_FALSE(world().pointers().IsDown(-1));
    EXPECT_TRUE(world().pointers().IsDown(-2));
    // Mouse events SDL makes up from fingers are not a second pointer.
    Mouse(SDL_MOUSEBUTTONDOWN, 5, 5, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID);
    EXPECT_FALSE(world().pointers().IsDown(-1));
}

TEST_F(SdlInputTest, ACapturedMouseLooksAndClicksThePromptButIsNoPointer) {
    world().input().cursorLocked = true;
    // cursorLocked is only the wish; the capture follows when AfterFrame runs, here with the
    // window in focus.
    input->AfterFrame(true);
    ASSERT_TRUE(input->Captured());
    SDL_Event move{};
    move.type = SDL_MOUSEMOTION;
    move.motion.xrel = 10;
    move.motion.yrel = -4;  // up, in SDL's y-down
    input->Handle(move);
    input->Handle(move);
    // Two moves of (10, -4) add up, with y turned upward: 10 + 10 = 20 and 4 + 4 = 8. The third
    // move below makes it (30, 12), since no frame has run in between.
    EXPECT_EQ(world().input().MouseLook(), (Vec2{20, 8}));  // no button held
    Mouse(SDL_MOUSEBUTTONDOWN, 0, 0);
    EXPECT_TRUE(world().input().PromptRequested());
    EXPECT_TRUE(world().input().MouseHeld(0));
    EXPECT_FALSE(world().pointers().IsDown(-1));
    input->Handle(move);  // looking on with the button held
    Mouse(SDL_MOUSEBUTTONUP, 0, 0);
    EXPECT_TRUE(world().input().MouseReleased(0));
    EXPECT_EQ(world().input().MouseLook(), (Vec2{30, 12}));
    Frame();
    EXPECT_EQ(world().input().MouseLook(), (Vec2{0, 0}));
    EXPECT_FALSE(world().input().PromptRequested());
}

TEST_F(SdlInputTest, APanelThatNeedsThePointerFreesTheCursorUntilItCloses) {
    GameObject& canvas = Make("Canvas");
    canvas.Add<Canvas>();
    GameObject& panel = Make("Panel", &canvas);
    panel.SetPosition({160, 90, 0});
    auto& e = panel.Add<UiElement>();
    e.size = {100, 60};
    e.modal = true;
    panel.Add<Button>();
    panel.SetActive(false);
    Frame();
    // Set once and left alone by the test, so the later changes of Captured() come from the panel,
    // the focus or the touch controls setting.
    world().input().cursorLocked = true;  // the look script wants it
    input->AfterFrame(true);
    EXPECT_TRUE(input->Captured());

    panel.SetActive(true);
    input->AfterFrame(true);
    EXPECT_FALSE(input->Captured());
    Mouse(SDL_MOUSEBUTTONDOWN, 170, 80);  // where the pointer is, not the centre
    EXPECT_TRUE(world().pointers().IsDown(-1));
    // 180 - 80 = 100, so the click lands 10 pixels right of and above the panel's centre at (160,
    // 90). A pointer stuck at the centre would fail here.
    EXPECT_EQ(world().input().Mouse(), (Vec2{170, 100}));
    EXPECT_FALSE(world().input().PromptRequested());
    Mouse(SDL_MOUSEBUTTONUP, 170, 80);

    panel.SetActive(false);
    input->AfterFrame(true);
    EXPECT_TRUE(input->Captured());
    input->AfterFrame(false);  // focus away
    EXPECT_FALSE(input->Captured());

    input->AfterFrame(true);
    Key(SDL_KEYDOWN, SDLK_TAB);  // Tab changes nothing: no hidden mode
    input->AfterFrame(true);
    EXPECT_TRUE(input->Captured());
    EXPECT_EQ(world().input().mode, InputMode::Keyboard);
    Key(SDL_KEYUP, SDLK_TAB);
    // The on-screen controls turned on for the mouse keep the cursor free.
    world().prefs().SetFloat(SettingKeys::kTouchControls.key, 1);
    input->AfterFrame(true);
    EXPECT_FALSE(input->Captured());
    world().prefs().SetFloat(SettingKeys::kTouchControls.key, 0);
    input->AfterFrame(true);
    EXPECT_TRUE(input->Captured());
}

TEST_F(SdlInputTest, OnePointerPerFingerKeptWhileItIsDown) {
    Finger(SDL_FINGERDOWN, 9001, 0.5f, 0.25f);
    ASSERT_EQ(FingerIds(), (std::vector<int>{0}));
    // 0.5 * 320 = 160 across, and 180 - 0.25 * 180 = 135 up.
    EXPECT_EQ(world().input().Touches()[0].position, (Vec2{160, 135}));
    EXPECT_EQ(world().input().mode, InputMode::Touch);  // the touch controls come back
    Finger(SDL_FINGERDOWN, 7, 0.1f, 0.1f);
    EXPECT_EQ(FingerIds(), (std::vector<int>{0, 1}));
    Finger(SDL_FINGERMOTION, 7, 0.2f, 0.5f);
    EXPECT_EQ(world().input().Touches()[1].position, (Vec2{64, 90}));
    // Lifting the first finger leaves the second its number; the next finger takes the free one.
    Finger(SDL_FINGERUP, 9001, 0.5f, 0.25f);
    EXPECT_EQ(FingerIds(), (std::vector<int>{1}));
    Finger(SDL_FINGERDOWN, 42, 0.9f, 0.9f);
    // The new finger gets the free number 0 but joins the end of the list, so a place in Touches()
    // is not a finger's number.
    EXPECT_EQ(FingerIds(), (std::vector<int>{1, 0}));
    EXPECT_TRUE(world().pointers().IsDown(0));
    EXPECT_TRUE(world().pointers().IsDown(1));
    // Focus going away lets every finger go.
    input->ReleaseAll();
    EXPECT_TRUE(FingerIds().empty());
    EXPECT_FALSE(world().pointers().IsDown(0));
    EXPECT_FALSE(world().pointers().IsDown(1));
}

}  // namespace
}  // namespace gloam::testing
