// The scripts without a zone: AxeWardrobe's flags, the Wardrobe ghost scare
// and the Command message, each repeating on every press.
#include "game/puzzles/button_only.h"

#include <gmock/gmock.h>

#include "game/puzzles/pickups.h"
#include "puzzle_fixture.h"

namespace gloam::testing {
namespace {

using namespace game;

// The held flags, in a fixed order, as "axe book key hammer keyEye cheie".
std::string Flags() {
    // Builds one character per flag, '1' when set, so a single comparison also catches a flag that
    // changed when it should not have: "010001" means the book and cheie flags are set and the
    // other four are not.
    std::string s;
    for (bool f : {TakeAxe::Axe, TakeBook::Key, TakeKey::Key, TakeHammer::Hammer, TakeKeyEye::Key,
                   UnlockLevel3Shared::Cheie})
        s += f ? '1' : '0';
    return s;
}

class ButtonOnlyTest : public PuzzleTest {};

TEST_F(ButtonOnlyTest, AxeWardrobeClearsFourFlagsAtCreationButNotTheEyeKey) {
    // All six flags start true, so each '0' read afterwards can only come from the wardrobe's
    // creation.
    for (bool* f : {&TakeAxe::Axe, &TakeBook::Key, &TakeKey::Key, &TakeHammer::Hammer,
                    &TakeKeyEye::Key, &UnlockLevel3Shared::Cheie})
        *f = true;
    Add<AxeWardrobe>(Make("Wardrobe"));
    Frame();
    EXPECT_EQ(Flags(), "000011");
}

TEST_F(ButtonOnlyTest, EachAxeWardrobeHandlerSetsOnlyItsFlags) {
    // Each row gives the whole flag string expected after one press. The book handler is the only
    // one that sets two flags.
    const std::pair<void (AxeWardrobe::*)(), const char*> rows[] = {
        {&AxeWardrobe::OnButtonPressAxe, "100000"},
        {&AxeWardrobe::OnButtonPressBook, "010001"},
        {&AxeWardrobe::OnButtonPressKey, "001000"},
        {&AxeWardrobe::OnButtonPressHammer, "000100"},
        {&AxeWardrobe::OnButtonPressKeyEye, "000010"},
    };
    auto& wardrobe = Add<AxeWardrobe>(Make("Wardrobe"));
    // Creation clears four of the flags, so it has to be over before the first handler runs.
    Frame();
    for (auto [handler, flags] : rows) {
        // Without this the rows would add up: the book row would read "110001" because the axe
        // flag was still set.
        ClearFlags();
        GameObject& panel = MakePanel("Panel");
        panel.SetActive(true);
        Bind(panel, wardrobe, handler);
        PressNow(panel);
        EXPECT_EQ(Flags(), flags);
        // Each row gets its own panel with one handler bound, so a press never runs the handler of
        // an earlier row.
        Destroy(&panel);
    }
}

TEST_F(ButtonOnlyTest, WardrobeScaresOnEveryPress) {
    auto& wardrobe = Add<Wardrobe>(Make("Wardrobe"));
    ClipPlayer& ghost = MakeClips("Ghost", {"Ghost"}, 0.1f);
    SoundSource& audio = MakeSound("GhostAudio");
    wardrobe.ghost = ghost, wardrobe.GhostAudio = audio;
    wardrobe.ghostsound = MakeSoundClip("Scream");
    GameObject& panel = MakePanel("DoorPanel");
    panel.SetActive(true);
    Bind(panel, wardrobe, &Wardrobe::OnButtonPress);
    Frame();
    PressNow(panel);
    // The clip lasts 0.1 s. Letting it end first means the second press has to start it anew,
    // which is what brings the start count to 2.
    Frames(10);  // the ghost clip ends
    PressNow(panel);
    auto shots = EventsOf(audio, SoundEvent::OneShot);
    ASSERT_EQ(shots.size(), 2u);
    EXPECT_EQ(shots[1].clip, "Scream");
    EXPECT_FLOAT_EQ(shots[1].volume, 0.2f);
    EXPECT_EQ(ghost.StartCount("Ghost"), 2);
}

TEST_F(ButtonOnlyTest, CommandShowsItsMessageOnEveryPress) {
    auto& command = Add<Command>(Make("Command"));
    Animator& text = MakeAnimator("SomeText");
    command.SomeText = text;
    GameObject& panel = MakePanel("Panel");
    panel.SetActive(true);
    Bind(panel, command, &Command::OnButtonPress);
    Frame();
    PressNow(panel);
    PressNow(panel);
    EXPECT_THAT(text.Triggers(), ::testing::ElementsAre("Book", "Book"));
}

}  // namespace
}  // namespace gloam::testing
