// The carpet that reveals a key, and the chests that open once.
#include <gmock/gmock.h>

#include "game/puzzles/carpet.h"
#include "game/puzzles/chests.h"
#include "game/puzzles/pickups.h"
#include "puzzle_fixture.h"

namespace gloam::testing {
namespace {

using namespace game;

// Plays through a carpet that uncovers a key and through chests that open once. A panel's button
// runs the script's handler, which starts an animation and a sound and, for the carpet and the
// zone chest, destroys objects. Tests take a Ref to such objects before the press, since a plain
// C++ reference must not be used once its object is gone. TakeKey::Key and ChestFull::Open are
// static, so they outlast the scripts and are cleared when a new script is created.
class CarpetTest : public PuzzleTest {
protected:
    GameObject& zone = MakeZone("Carpet", Spot(1));
    Carpet& carpet = Add<Carpet>(zone);
    ClipPlayer& anim = MakeClips("CarpetModel", {"Scene"});
    GameObject& canvas = MakePanel("CarpetPanel");
    SoundSource& sound = MakeSound("CarpetSound");
    GameObject& hint = MakeHint("CarpetHint");
    // The key under the carpet: hidden, with its own pickup and zone.
    GameObject& key = MakeZone("KeyUnder", Spot(2));
    TakeKey& takeKey = Add<TakeKey>(key);
    GameObject& keyPanel = MakePanel("KeyPanel");
    CarpetTest() {
        // Hidden before the first frame, so the TakeKey script on it is not created until the
        // carpet is lifted.
        key.SetActive(false);
        carpet.CarpetAnim = anim, carpet.Canvas = canvas, carpet.Key = key, carpet.Sound = sound;
        carpet.Hint = hint;
        Bind(canvas, carpet, &Carpet::OnButtonPress);
        takeKey.canvas = keyPanel, takeKey.Hand = MakeItem("HandKey", false), takeKey.cheie = key;
        takeKey.KeyBook = MakeAnimator("KeyMessage"), takeKey.PickSound = MakeSound("KeySound");
        takeKey.KeySound = MakeSoundClip("KeyClip");
        Bind(keyPanel, takeKey, &TakeKey::OnButtonPress);
    }
};

TEST_F(CarpetTest, LiftingRevealsTheKeyAndRemovesOnlyTheScript) {
    Frame();
    EXPECT_FALSE(takeKey.Created());
    Enter(player, zone);
    EXPECT_TRUE(canvas.ActiveSelf());
    Ref<GameObject> canvasRef = canvas;
    Ref<Carpet> carpetRef = carpet;
    PressNow(canvas);
    EXPECT_FALSE(canvasRef.IsAlive());
    EXPECT_EQ(sound.CountOf(SoundEvent::Play), 1);
    EXPECT_EQ(anim.StartCount("Scene"), 1);
    EXPECT_FALSE(MeshOn(hint));
    EXPECT_TRUE(key.ActiveSelf());
    // Showing the key is what creates its script, within the same press.
    EXPECT_TRUE(takeKey.Created());
    EXPECT_FALSE(carpetRef.IsAlive());
    EXPECT_TRUE(zone.ActiveSelf());  // the lifted carpet stays
    // With the script gone the carpet's zone does nothing more.
    Leave(player);
    // Leaving and entering again would show a carpet script that still reacts, with its panel
    // already destroyed.
    Enter(player, zone);
    EXPECT_EQ(Warnings(), 0);

    // The revealed key is picked up like any other.
    Enter(player, key);
    EXPECT_TRUE(keyPanel.ActiveSelf());
    PressNow(keyPanel);
    EXPECT_TRUE(TakeKey::Key);
}

TEST_F(CarpetTest, RevealedKeysCreationDropsTheKeyAlreadyHeld) {
    Frame();
    // Set after the first frame. Lifting the carpet shows the hidden key, whose script is created
    // at that moment and clears the shared flag, so true becomes false although no key was used.
    TakeKey::Key = true;  // an ordinary key picked up elsewhere
    Enter(player, zone);
    Press(canvas);
    Frame();
    EXPECT_FALSE(TakeKey::Key);
}

// Two scripts share the zone object: ChestEmpty is given the panel, Chest the lid and the sound.
// The panel's button runs the handler of Chest, and both scripts go when the zone is destroyed.
class ChestTest : public PuzzleTest {
protected:
    GameObject& zone = MakeZone("Chest", Spot(1));
    ChestEmpty& empty = Add<ChestEmpty>(zone);
    Chest& chest = Add<Chest>(zone);
    GameObject& canvas = MakePanel("ChestPanel");
    ClipPlayer& lid = MakeClips("ChestLid", {"AOpen"});
    SoundSource& sound = MakeSound("ChestSound");
    ChestTest() {
        empty.Canvas = canvas;
        chest.Cufar = lid, chest.ChestSound = sound;
        Bind(canvas, chest, &Chest::CufarButtonPressed);
    }
};

TEST_F(ChestTest, PressedTwiceInOneFrameOpensOnceAndGoes) {
    Frame();
    Enter(player, zone);
    EXPECT_TRUE(canvas.ActiveSelf());
    Ref<GameObject> zoneRef = zone, canvasRef = canvas;
    Press(canvas);
    // Both presses wait for the same frame, so the second reaches a chest that has just been
    // opened and must add no play request or sound.
    Press(canvas);
    Frame();
    EXPECT_EQ(lid.PlayRequests().size(), 1u);
    EXPECT_EQ(lid.StartCount("AOpen"), 1);
    EXPECT_EQ(sound.CountOf(SoundEvent::Play), 1);
    EXPECT_FALSE(canvasRef.IsAlive());
    EXPECT_FALSE(zoneRef.IsAlive());
    EXPECT_TRUE(lid.IsPlaying("AOpen"));  // the lid lives on another object
    Leave(player);
    EXPECT_EQ(Warnings(), 0);
}

TEST_F(ChestTest, AnEmptyChestSaysSoOncePerOpening) {
    Animator& notes = Make("Notes").Add<Animator>();
    // Set in this test alone; the test before it opens the chest without a message.
    chest.EmptyText = notes;
    Frame();
    Enter(player, zone);
    Press(canvas);
    Press(canvas);
    Frame();
    EXPECT_EQ(notes.TriggerCount("Empty"), 1);
    EXPECT_EQ(lid.StartCount("AOpen"), 1);
}

class ChestFullTest : public PuzzleTest {
protected:
    ChestFull& chest = Add<ChestFull>(Make("KeyChest"));
    GameObject& canvas = MakePanel("ClosedChestPanel");
    ClipPlayer& lid = MakeClips("ChestLid", {"AOpen"}, 0.1f);
    SoundSource& sound = MakeSound("ChestSound");
    GameObject& hint = MakeHint("ChestHint");
    ChestFullTest() {
        // This chest has no zone in the fixture, so its panel is shown from the start and can be
        // pressed without a player.
        canvas.SetActive(true);
        chest.Cufar = lid, chest.ChestSound = sound, chest.Hint = hint;
        Bind(canvas, chest, &ChestFull::CufarButtonPressed);
    }
};

TEST_F(ChestFullTest, OpensOncePerLevel) {
    // A leftover value other than 0 proves that creation clears the counter, which a fresh 0 could
    // not show.
    ChestFull::Open = 2;  // the last level's chest
    Frame();
    EXPECT_EQ(ChestFull::Open, 0);
    Press(canvas);
    // The second press in the frame must not count: Open goes from 0 to 1 and stays there.
    Press(canvas);
    Frame();
    EXPECT_EQ(ChestFull::Open, 1);
    EXPECT_EQ(lid.StartCount("AOpen"), 1);
    EXPECT_EQ(sound.CountOf(SoundEvent::Play), 1);
    EXPECT_FALSE(MeshOn(hint));
    // Lets time pass, so the refusal that follows rests on the chest being open and not on two
    // presses sharing a frame.
    Frames(10);
    PressNow(canvas);  // already open: nothing
    EXPECT_EQ(ChestFull::Open, 1);
    EXPECT_EQ(lid.PlayRequests().size(), 1u);
    EXPECT_EQ(sound.CountOf(SoundEvent::Play), 1);
}

}  // namespace
}  // namespace gloam::testing
