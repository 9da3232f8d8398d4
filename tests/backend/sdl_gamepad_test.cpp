// A gamepad through SDL's game-controller API, as SDL's virtual joystick:
// plugged in while the game runs, its left stick walks the shipped level's
// player, its south button presses the prompt, east is the back key, and the
// d-pad with the south button works a panel; pulled out, it lets go.
#include "backend/sdl/sdl_gamepad.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "backend/sdl/sdl_input.h"
#include "platform/level.h"
#include "support/shipped_game.h"

namespace gloam::testing {
namespace {

class GamepadTest : public ShippedGameTest {
protected:
    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER | SDL_INIT_EVENTS) != 0)
            GTEST_SKIP() << "no SDL game controllers: " << SDL_GetError();
        input = std::make_unique<SdlInput>(world());
        pad = &input->gamepad();
    }
    void TearDown() override {
        input.reset();
        if (device >= 0) SDL_JoystickDetachVirtual(device);
        SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER | SDL_INIT_EVENTS);
    }
    void Plug() {
        SDL_VirtualJoystickDesc desc{};
        desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
        desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
        desc.naxes = SDL_CONTROLLER_AXIS_MAX;
        desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
        desc.name = "Test pad";
        device = SDL_JoystickAttachVirtualEx(&desc);
        ASSERT_GE(device, 0) << SDL_GetError();
        stick = SDL_JoystickOpen(device);
        ASSERT_NE(stick, nullptr) << SDL_GetError();
        Pump();
    }
    void Unplug() {
        SDL_JoystickClose(stick);
        SDL_JoystickDetachVirtual(device);
        device = -1;
        Pump();
    }
    // SDL's events into the pad, as the game's loop does, then a frame.
    void Pump() {
        SDL_JoystickUpdate();
        SDL_Event e;
        while (SDL_PollEvent(&e)) input->Handle(e);
        Frame();
    }
    void SetAxis(SDL_GameControllerAxis a, Sint16 v) {
        SDL_JoystickSetVirtualAxis(stick, a, v);
        Pump();
    }
    void Tap(SDL_GameControllerButton b) {
        SDL_JoystickSetVirtualButton(stick, b, 1);
        Pump();
        SDL_JoystickSetVirtualButton(stick, b, 0);
        Pump();
    }
    std::unique_ptr<SdlInput> input;
    SdlGamepad* pad = nullptr;
    SDL_Joystick* stick = nullptr;
    int device = -1;
};

TEST_F(GamepadTest, TheLeftStickWalksToTheKeyAndTheSouthButtonTakesIt) {
    ASSERT_TRUE(world().LoadNow(1));
    Frames(2);
    Plug();
    ASSERT_EQ(pad->Count(), 1);
    Vec3 start = Find("Player").Position();
    // The player faces -z: right on the stick is -x, up on it is forward.
    SetAxis(SDL_CONTROLLER_AXIS_LEFTX, 32767);
    RunFor(0.9f);
    SetAxis(SDL_CONTROLLER_AXIS_LEFTX, 0);
    SetAxis(SDL_CONTROLLER_AXIS_LEFTY, -32767);
    RunFor(0.3f);
    SetAxis(SDL_CONTROLLER_AXIS_LEFTY, 0);
    EXPECT_LT(Find("Player").Position().x, start.x - 2.0f);
    Frames(3);
    ASSERT_TRUE(Find("HUD/KeyPrompt").ActiveInScene()) << "the walk did not reach the key";
    Tap(SDL_CONTROLLER_BUTTON_A);
    Frames(2);
    EXPECT_TRUE(Find("Player/Camera/Hands/HandKey").ActiveInScene());

    // The right stick looks.
    Quat facing = Find("Player").Rotation();
    SetAxis(SDL_CONTROLLER_AXIS_RIGHTX, 32767);
    RunFor(0.2f);
    SetAxis(SDL_CONTROLLER_AXIS_RIGHTX, 0);
    EXPECT_LT(std::abs(Dot(facing, Find("Player").Rotation())), 0.999f);
}

TEST_F(GamepadTest, BackOpensThePausePanelTheDpadAndSouthWorkItAndUnpluggingLetsGo) {
    ASSERT_TRUE(world().LoadNow(1));
    Frames(2);
    Plug();
    Tap(SDL_CONTROLLER_BUTTON_B);
    ASSERT_TRUE(Find("HUD/PausePanel").ActiveInScene());
    EXPECT_EQ(pad->Focused(), Find("HUD/PausePanel/Resume").FindPtr<Button>());  // at once
    Tap(SDL_CONTROLLER_BUTTON_DPAD_DOWN);  // then Controls below it
    EXPECT_EQ(pad->Focused(), Find("HUD/PausePanel/Controls").FindPtr<Button>());
    Tap(SDL_CONTROLLER_BUTTON_A);
    EXPECT_TRUE(Find("HUD/ControlsPanel").ActiveInScene());
    EXPECT_FALSE(Find("HUD/PausePanel").ActiveInScene());
    Tap(SDL_CONTROLLER_BUTTON_B);  // back to the pause panel, as the phone's back button does
    EXPECT_TRUE(Find("HUD/PausePanel").ActiveInScene());

    SetAxis(SDL_CONTROLLER_AXIS_LEFTY, -32767);
    Unplug();
    EXPECT_EQ(pad->Count(), 0);
    EXPECT_EQ(world().input().stickMove, (Vec2{0, 0}));
    EXPECT_EQ(ActiveScene().buildIndex, 1);
}

}  // namespace
}  // namespace gloam::testing
