// Leaving the window: sound holds, nothing stays pressed, and it all comes
// back on return.
#include "backend/sdl/focus_pause.h"

#include "backend/al/al_audio_device.h"
#include "backend/sdl/sdl_input.h"
#include "engine/input/pointers.h"
#include "support/world_fixture.h"

namespace gloam::testing {
namespace {

class FocusPauseTest : public WorldTest {};

TEST_F(FocusPauseTest, LosingFocusPausesSoundAndLetsGoOfInput) {
    auto sound = AlAudioDevice::Open(world(), {.loopback = true, .sampleRate = 48000});
    if (!sound) GTEST_SKIP() << "this OpenAL has no loopback mixing";
    SdlInput input(world());
    FocusPause focus(world(), input);
    KeyDown(Key::W);
    world().pointers().Down(0, {100, 100});  // a finger on the look field
    Frame();
    ASSERT_TRUE(world().input().Held(Key::W));
    ASSERT_EQ(world().input().Touches().size(), 1u);

    float scale = world().timeScale();
    focus.SetFocused(false);
    EXPECT_FALSE(focus.Focused());
    EXPECT_TRUE(sound->Paused());
    EXPECT_FALSE(world().input().Held(Key::W));
    EXPECT_TRUE(world().input().Touches().empty());
    EXPECT_FLOAT_EQ(world().timeScale(), scale) << "the time scale is the game's, not ours";

    focus.SetFocused(false);  // a second loss changes nothing
    EXPECT_TRUE(sound->Paused());
    focus.SetFocused(true);
    EXPECT_FALSE(sound->Paused());
    EXPECT_FALSE(world().input().Held(Key::W));
}

}  // namespace
}  // namespace gloam::testing
