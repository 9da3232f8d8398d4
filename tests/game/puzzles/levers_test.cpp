// The lever set sharing one count, and the statue lever.
#include "game/puzzles/levers.h"

#include <gmock/gmock.h>

#include "game/state/shared_flags.h"
#include "trace_fixture.h"

namespace gloam::testing {
namespace {

using game::Lever;
using game::LeverStatue;
using game::SharedFlagsAccess;
using ::testing::ElementsAre;

// Pulls levers and compares the ordered trace of clips, sounds and triggers with the expected one.
// The levers work on one count, one wardrobe, one message animator and one door hint, so
// LeversTest makes those once and MakeLever connects each lever to them; Pull then enters, presses
// and returns the trace of that frame. A lever coming to life clears the count, so the moment of
// creation matters. LeverStatueTest covers the statue lever, which keeps a flag of its own instead
// of a count.
class LeversTest : public TracedPuzzleTest {
protected:
    // The shared parts are reference members, so they have to be bound here and cannot be set
    // later.
    LeversTest()
        : wardrobe(Clip("Wardrobe")), text(Messages("SomeText")), hintDoor(Marker("HintDoor")) {}

    // Lever n at x = 10 n, with its own panel, clip, sound and hint.
    Lever& MakeLever(int n) {
        std::string id = std::to_string(n);
        Lever& l = Interactable<Lever>("Lever" + id, {10.0f * float(n), 0, 0});
        l.canvas = PanelFor(l, &Lever::OnButtonPress, "canvas" + id);
        l.Levers = Clip("Levers" + id);
        l.Wardrobe = wardrobe;
        // Every lever uses the same name here, while LeverSound carries the lever's number, so a
        // trace shows which lever was pulled.
        l.Sound = Sound("Sound");
        l.LeverSound = Sound("LeverSound" + id);
        l.Hint = Marker("Hint" + id);
        l.HintDoor = hintDoor;
        l.SomeText = text;
        return l;
    }
    // Needs a lever whose panel still exists. The trace covers only the frame of the press.
    std::vector<std::string> Pull(GameObject& player, Lever& l) {
        Enter(player, l.Object());
        EXPECT_TRUE(l.canvas->ActiveSelf());
        Press(*l.canvas);
        return TracedFrame();
    }

    TracedClip& wardrobe;
    TracedAnimator& text;
    GameObject& hintDoor;
};

TEST_F(LeversTest, FourLeversShareOneCountAndTheFourthOpensTheWardrobe) {
    std::vector<Lever*> levers;
    // All levers are made before the first pull, because one that starts later would clear the
    // count.
    for (int n = 1; n <= 4; ++n) levers.push_back(&MakeLever(n));
    GameObject& player = MakePlayer();
    Frame();

    // Pulled out of order: the count, not the lever, decides.
    for (int n : {3, 1, 4}) {
        Lever& l = *levers[size_t(n - 1)];
        // Taken before the pull, which destroys the lever and its panel; l must not be used after
        // it, so even the hint is reached through its own Ref.
        Ref<GameObject> object(l.Object()), canvas = l.canvas, hint = l.Hint;
        std::string id = std::to_string(n);
        EXPECT_THAT(Pull(player, l),
                    ElementsAre("Levers" + id + ".Scene", "LeverSound" + id + ".play"));
        EXPECT_FALSE(object.IsAlive());
        EXPECT_FALSE(canvas.IsAlive());
        EXPECT_FALSE(MeshOn(*hint));
    }
    EXPECT_EQ(SharedFlagsAccess::LeverCount(), 3);
    // After three pulls the door hint is still drawn; the fourth pull is what turns it off.
    EXPECT_TRUE(MeshOn(hintDoor));

    // Index 1 is lever 2, the only one not yet pulled.
    Lever& last = *levers[1];
    Ref<GameObject> object(last.Object()), canvas = last.canvas;
    // ElementsAre checks order as well as content: message, lever, wardrobe, then the two sounds.
    EXPECT_THAT(Pull(player, last), ElementsAre("SomeText.Book", "Levers2.Scene", "Wardrobe.Scene",
                                                "Sound.play", "LeverSound2.play"));
    // The fourth pull leaves the count at 0, not 4.
    EXPECT_EQ(SharedFlagsAccess::LeverCount(), 0);
    EXPECT_TRUE(object.IsAlive());  // the fourth lever stays
    EXPECT_FALSE(canvas.IsAlive());
    EXPECT_FALSE(MeshOn(*last.Hint));
    EXPECT_FALSE(MeshOn(hintDoor));
    EXPECT_EQ(Warnings(), 0);

    // Its zone entered again: the destroyed panel shows nothing, nothing breaks.
    Leave(player);
    Enter(player, *object);
    EXPECT_EQ(Warnings("field 'canvas' refers to a destroyed object"), 1);
}

TEST_F(LeversTest, TheZoneDecidesAtEntryAndOnlyForThePlayer) {
    Lever& l = MakeLever(1);
    GameObject& crate = MakeBody("Crate");
    Enter(crate, l.Object());
    EXPECT_FALSE(l.canvas->ActiveSelf());

    GameObject& player = MakePlayer();
    Enter(player, l.Object());
    EXPECT_TRUE(l.canvas->ActiveSelf());
    // Any collider leaving hides it, and the player staying does not bring it back.
    Leave(crate);
    Frames(3);
    EXPECT_FALSE(l.canvas->ActiveSelf());
}

TEST_F(LeversTest, ALeverCreatedLaterSetsTheCountBackToZero) {
    Lever& a = MakeLever(1);
    Lever& b = MakeLever(2);
    Lever& c = MakeLever(3);
    GameObject& player = MakePlayer();
    Frame();
    Pull(player, a);
    Pull(player, b);
    ASSERT_EQ(SharedFlagsAccess::LeverCount(), 2);

    // A lever revealed mid-level clears the count when it appears.
    Lever& late = MakeLever(4);
    // Switched off before its first frame, so it has not started and the count stays at 2.
    late.Object().SetActive(false);
    Frame();
    EXPECT_EQ(SharedFlagsAccess::LeverCount(), 2);
    late.Object().SetActive(true);
    // Holds with no Frame() in between: the count is cleared during the activation itself.
    EXPECT_EQ(SharedFlagsAccess::LeverCount(), 0);

    // So the next two pulls are ordinary ones, and the wardrobe stays shut.
    Pull(player, c);
    Pull(player, late);
    EXPECT_EQ(SharedFlagsAccess::LeverCount(), 2);
    // Four levers were pulled in all, but the count went 2, 0, 2 and never reached four.
    EXPECT_EQ(wardrobe.StartCount("Scene"), 0);
}

class LeverStatueTest : public TracedPuzzleTest {
protected:
    LeverStatue& MakeStatueLever() {
        LeverStatue& s = Interactable<LeverStatue>("LeverStatue");
        s.Maner = Clip("Maner");
        s.canvas = PanelFor(s, &LeverStatue::PortalButtonPressed, "canvas");
        s.Statue = Clip("Statue");
        s.DoorSound = Sound("DoorSound");
        // A clip, not a source: it is played once through DoorSound, hence "DoorSound.once
        // StatueSound 1" in the trace.
        s.StatueSound = SoundAsset("StatueSound");
        s.Hint = Marker("Hint");
        s.HintDoor = {Marker("HintDoor1"), Marker("HintDoor2")};
        return s;
    }
};

TEST_F(LeverStatueTest, APressMovesTheStatueAndTheFlagHidesThePanelForGood) {
    game::LeverStatueShared::isPressed = true;  // left over from an earlier visit
    LeverStatue& s = MakeStatueLever();
    GameObject& crate = MakeBody("Crate");
    Enter(crate, s.Object());
    // Created: the flag is cleared, and any collider shows the panel.
    EXPECT_FALSE(game::LeverStatueShared::isPressed);
    EXPECT_TRUE(s.canvas->ActiveSelf());

    Press(*s.canvas);
    EXPECT_THAT(TracedFrame(), ElementsAre("Maner.Scene", "Statue.Scene", "DoorSound.play",
                                           "DoorSound.once StatueSound 1"));
    EXPECT_FALSE(MeshOn(*s.Hint));
    EXPECT_FALSE(MeshOn(*s.HintDoor[0]));
    EXPECT_FALSE(MeshOn(*s.HintDoor[1]));
    // A hint is hidden by turning off its mesh; the object itself stays active.
    EXPECT_TRUE(s.Hint->ActiveSelf());
    // The press only sets the flag; the panel goes when the zone reads it on a later frame.
    Frame();
    EXPECT_FALSE(s.canvas->ActiveSelf());
    Frames(5);
    EXPECT_FALSE(s.canvas->ActiveSelf());
}

TEST_F(LeverStatueTest, ThePressSaysWhereTheStatueWasHeardMoving) {
    struct Case {
        Vec3 statue;  // from the player, who looks along +z
        const char* words;
    } cases[] = {{{0, 0, 9}, "ahead of you"},
                 {{8, 0, 1}, "to your right"},
                 {{-6, 0, -6}, "behind you, to your left"},
                 {{0, 0, -9}, "behind you"},
                 {{1, 0, 1}, "right beside you"}};
    // Offsets are x to the right and z ahead. (8, 0, 1) is named by its larger part alone, (-6, 0,
    // -6) by both, and (1, 0, 1), about 1.4 units away, counts as beside the player.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.words);
        game::LeverStatueShared::isPressed = false;
        LeverStatue& s = MakeStatueLever();
        Animator& notes = Make("Notes").Add<Animator>();
        // The script is given only the animator, so the label it writes to has to sit on the same
        // object.
        TextLabel& text = notes.Object().Add<TextLabel>();
        s.Note = notes;
        GameObject& player = MakePlayer();
        Enter(player, s.Object());
        // Placed after Enter, so that the offset is taken from where the player stands in the
        // zone.
        s.Statue->Object().SetPosition(player.Position() + c.statue);
        PressNow(*s.canvas);
        EXPECT_EQ(notes.TriggerCount("Note"), 1);
        EXPECT_EQ(text.Text(),
                  std::string("Stone grinds ") + c.words + ": something heavy has moved.");
        // Clears this round's lever and player before the next are made; the frame lets the
        // destruction take effect.
        Destroy(&s.Object());
        Destroy(&player);
        Frame();
    }
}

TEST_F(LeverStatueTest, AnEmptyHintListEntryStopsThePressAfterTheEarlierOnes) {
    LeverStatue& s = MakeStatueLever();
    // The list becomes HintDoor1, empty, HintDoor2. The press hides entry 0, stops at entry 1 with
    // a warning and leaves entry 2 drawn.
    s.HintDoor.insert(s.HintDoor.begin() + 1, Ref<GameObject>());
    Frame();
    // The panel is shown by hand, so this test needs no player.
    s.canvas->SetActive(true);
    PressNow(*s.canvas);
    EXPECT_FALSE(MeshOn(*s.HintDoor[0]));
    EXPECT_TRUE(MeshOn(*s.HintDoor[2]));
    EXPECT_EQ(Warnings("field 'HintDoor' is not set"), 1);
}

}  // namespace
}  // namespace gloam::testing
