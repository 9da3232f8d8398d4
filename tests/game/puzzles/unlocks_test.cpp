// The lever that shows a door, and the key in the chest.
#include "game/puzzles/unlocks.h"

#include <gmock/gmock.h>

#include "game/state/shared_flags.h"
#include "trace_fixture.h"

namespace gloam::testing {
namespace {

using game::ChestFullShared;
using game::UnlockLevel1;
using game::UnlockLevel3;
using ::testing::ElementsAre;

class UnlockLevel3Test : public TracedPuzzleTest {
protected:
    UnlockLevel3Test() : chest(Interactable<UnlockLevel3>("Chest")) {
        chest.canvas = MakePanel("canvas");
        // Only this panel is wired to the chest's handler; canvas is a bare panel whose showing
        // and hiding is watched.
        chest.canvaskey = PanelFor(chest, &UnlockLevel3::OnButtonPress, "canvaskey");
        // Puts the panel's own hiding into the trace, so the test can see where it falls among the
        // handler's steps.
        chest.canvaskey->Add<ShownTracer>();
        chest.key = Item("key", true);
        chest.HandKey = Item("HandKey", false);
        chest.ChestSound = Sound("ChestSound");
        chest.Pick = SoundAsset("Pick");
        chest.Hint = Marker("Hint");
    }
    UnlockLevel3& chest;
};

TEST_F(UnlockLevel3Test, CreationClosesTheChestAndDropsTheItem) {
    ChestFullShared::Open = 2;
    game::UnlockLevel3Shared::Cheie = true;
    // All three values are set to the opposite of what is expected, so the first frame must be
    // what puts them right.
    chest.isActive = false;
    Frame();
    EXPECT_EQ(ChestFullShared::Open, 0);
    EXPECT_FALSE(game::UnlockLevel3Shared::Cheie);
    EXPECT_TRUE(chest.isActive);
}

TEST_F(UnlockLevel3Test, TheChestStateChoosesThePanelForAnyCollider) {
    struct Case {
        int open;
        bool cheie;
        bool startShown;
        bool canvas, canvaskey;  // afterwards
    };
    const Case cases[] = {
        {0, false, false, true, false}, {0, true, true, true, false},
        {1, false, false, false, true}, {1, false, true, false, true},
        {1, true, true, true, false},   {1, true, false, false, false},   // canvas left as it was
        {2, false, true, true, true},   {2, false, false, false, false},  // nothing changes
        {3, true, true, true, true},    {-1, false, false, false, false},
    };
    GameObject& crate = MakeBody("Crate");
    // The crate remains in the zone for the whole loop, so each frame below brings a stay that
    // picks the panels anew.
    Enter(crate, chest.Object());
    for (const Case& c : cases) {
        ChestFullShared::Open = c.open;
        game::UnlockLevel3Shared::Cheie = c.cheie;
        // Both panels start from the same known state, which exposes a stay that leaves one alone:
        // with state 1 and the item taken, canvas keeps its start value while canvaskey is hidden.
        chest.canvas->SetActive(c.startShown);
        chest.canvaskey->SetActive(c.startShown);
        Frame();
        EXPECT_EQ(chest.canvas->ActiveSelf(), c.canvas) << c.open << c.cheie << c.startShown;
        EXPECT_EQ(chest.canvaskey->ActiveSelf(), c.canvaskey) << c.open << c.cheie << c.startShown;
    }
    Leave(crate);
    EXPECT_FALSE(chest.canvas->ActiveSelf());
    EXPECT_FALSE(chest.canvaskey->ActiveSelf());
}

TEST_F(UnlockLevel3Test, TakingTheKeyRaisesTheChestStateAndTheItem) {
    GameObject& player = MakePlayer();
    Enter(player, chest.Object());
    // Set after Enter, because the script's first frame puts the state back to 0 and would wipe an
    // earlier value.
    ChestFullShared::Open = 1;  // opened by the chest's own button
    Frame();
    ASSERT_TRUE(chest.canvaskey->ActiveSelf());

    Press(*chest.canvaskey);
    // The match is exact, so an extra line or another order fails. The handler hides its panel
    // itself, in the same frame as the press.
    EXPECT_THAT(TracedFrame(), ElementsAre("key.hidden", "HandKey.shown", "ChestSound.once Pick 2",
                                           "canvaskey.hidden"));
    EXPECT_TRUE(game::UnlockLevel3Shared::Cheie);
    EXPECT_EQ(ChestFullShared::Open, 2);
    EXPECT_FALSE(MeshOn(*chest.Hint));
    // The state is now 2, where a stay changes neither panel, so both remain hidden although the
    // player is still in the zone.
    Frames(3);
    EXPECT_FALSE(chest.canvas->ActiveSelf());
    EXPECT_FALSE(chest.canvaskey->ActiveSelf());
}

using UnlockLevel1Test = TracedPuzzleTest;

TEST_F(UnlockLevel1Test, ThePressShowsTheDoorAndTheFlagHidesThePanel) {
    // Set before the script exists, to show that its start clears a flag left over from earlier.
    game::UnlockLevel1Shared::isPressed = true;
    UnlockLevel1& s = Interactable<UnlockLevel1>("Lever");
    s.Door = Item("Door", false);
    s.Maner = Clip("Maner");
    s.canvas = PanelFor(s, &UnlockLevel1::PortalButtonPressed, "canvas");
    s.LeverSound = Sound("LeverSound");
    s.Hint = Marker("Hint");
    GameObject& crate = MakeBody("Crate");
    Enter(crate, s.Object());
    EXPECT_FALSE(game::UnlockLevel1Shared::isPressed);
    EXPECT_TRUE(s.canvas->ActiveSelf());

    Press(*s.canvas);
    // This panel carries no tracer, so its hiding would not be listed here; the check after the
    // next frame covers it.
    EXPECT_THAT(TracedFrame(), ElementsAre("Maner.Scene", "Door.shown", "LeverSound.play"));
    EXPECT_TRUE(game::UnlockLevel1Shared::isPressed);
    EXPECT_FALSE(MeshOn(*s.Hint));
    // The press only raises the flag. The panel goes at the next stay, which needs the crate still
    // in the zone.
    Frame();
    EXPECT_FALSE(s.canvas->ActiveSelf());
}

}  // namespace
}  // namespace gloam::testing
