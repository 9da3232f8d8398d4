// Containers: open, then take the key; the eye hand refuses the key; the
// empty container only opens and switches off its hints in order.
#include "game/puzzles/containers.h"

#include <gmock/gmock.h>

#include "game/puzzles/button_only.h"
#include "game/puzzles/pickups.h"
#include "puzzle_fixture.h"

namespace gloam::testing {
namespace {

using namespace game;

// Checks containers that open at a first press and, if they hold a key, hand it out at a second
// one. Entering the zone shows the open panel or, once the container is open, the take panel, and
// the buttons on these panels run the script's handlers. Finishing with a container destroys its
// zone and its panels, so tests take Refs before that press and read nothing through the old
// references afterwards. Sounds are told apart by kind: opening uses Play, taking the key uses
// OneShot.
class ItemFullTest : public PuzzleTest {
protected:
    GameObject& zone = MakeZone("Drawer", Spot(1));
    ItemFull& drawer = Add<ItemFull>(zone);
    ClipPlayer& clip = MakeClips("DrawerModel", {"Scene"});
    GameObject& canvas = MakePanel("OpenPanel");
    GameObject& keyCanvas = MakePanel("TakePanel");
    GameObject& handKey = MakeItem("HandKey", false);
    GameObject& key = MakeItem("KeyInside");
    SoundSource& sound = MakeSound("DrawerSound");
    GameObject& hint = MakeHint("DrawerHint");
    AxeWardrobe& wardrobe = Add<AxeWardrobe>(Make("Wardrobe"));
    ItemFullTest() {
        drawer.Item = clip, drawer.Canvas = canvas, drawer.KeyCanvas = keyCanvas;
        drawer.HandKey = handKey, drawer.Key = key, drawer.DoorSound = sound;
        drawer.KeySound = MakeSoundClip("KeySound"), drawer.Hint = hint;
        Bind(canvas, drawer, &ItemFull::OnButtonPress);
        // The key it hands out opens a door through a second handler on the take button.
        Bind(keyCanvas, drawer, &ItemFull::OnButtonTake);
        // One press runs both handlers. The drawer's handler destroys the panel and the drawer's
        // own zone, yet this one must still run, which is why the wardrobe sits on an object of
        // its own.
        Bind(keyCanvas, wardrobe, &AxeWardrobe::OnButtonPressKey);
    }
};

TEST_F(ItemFullTest, OpensThenHandsOutTheKeyAndGoes) {
    // Set before the first frame, so that creation has something to clear.
    drawer.isOpen = true;
    Frame();
    EXPECT_FALSE(drawer.isOpen);  // cleared at creation
    Enter(player, zone);
    EXPECT_TRUE(canvas.ActiveSelf());
    EXPECT_FALSE(keyCanvas.ActiveSelf());

    PressNow(canvas);
    EXPECT_EQ(clip.StartCount("Scene"), 1);
    // The panels change places while the player is still in the zone; no new entry is needed to
    // take the key.
    EXPECT_TRUE(keyCanvas.ActiveSelf());
    EXPECT_FALSE(canvas.ActiveSelf());
    EXPECT_EQ(sound.CountOf(SoundEvent::Play), 1);
    EXPECT_TRUE(drawer.isOpen);

    // Entering again offers the take panel.
    Leave(player);
    EXPECT_FALSE(keyCanvas.ActiveSelf());
    // The zone now picks the panel by isOpen, so the take panel comes up instead of the open
    // panel.
    Enter(player, zone);
    EXPECT_TRUE(keyCanvas.ActiveSelf());
    EXPECT_FALSE(canvas.ActiveSelf());

    // The next press destroys all four objects, so Refs are taken while they are still alive.
    Ref<GameObject> keyRef = key, canvasRef = canvas, keyCanvasRef = keyCanvas, zoneRef = zone;
    PressNow(keyCanvas);
    EXPECT_TRUE(handKey.ActiveSelf());
    EXPECT_FALSE(keyRef.IsAlive());
    EXPECT_FALSE(canvasRef.IsAlive());
    EXPECT_FALSE(keyCanvasRef.IsAlive());
    EXPECT_FALSE(zoneRef.IsAlive());
    auto shots = EventsOf(sound, SoundEvent::OneShot);
    // Stops the test when the list is empty, since shots[0] would then read past its end.
    ASSERT_EQ(shots.size(), 1u);
    EXPECT_EQ(shots[0].clip, "KeySound");
    EXPECT_FLOAT_EQ(shots[0].volume, 2.5f);
    EXPECT_FALSE(MeshOn(hint));
    EXPECT_TRUE(TakeKey::Key);  // from the second handler
    // The player leaves a zone that no longer exists, which must raise no warning.
    Leave(player);
    EXPECT_EQ(Warnings(), 0);
}

TEST_F(ItemFullTest, OtherBodiesOpenNoPanel) {
    GameObject& crate = MakeBody("Crate");
    Frame();
    Enter(crate, zone);
    EXPECT_FALSE(canvas.ActiveSelf());
    EXPECT_FALSE(keyCanvas.ActiveSelf());
}

// Like the drawer, but with an eye in the player's hand. HandEye starts shown, so the first
// attempt to take the key is refused, and the refusal is announced through the message animator.
class ItemFullEyeTest : public PuzzleTest {
protected:
    GameObject& zone = MakeZone("Box", Spot(1));
    ItemFullEye& box = Add<ItemFullEye>(zone);
    ClipPlayer& clip = MakeClips("BoxModel", {"Scene"});
    GameObject& canvas = MakePanel("OpenPanel");
    GameObject& keyCanvas = MakePanel("TakePanel");
    GameObject& handKey = MakeItem("HandKey", false);
    GameObject& key = MakeItem("KeyInside");
    GameObject& handEye = MakeItem("HandEye");
    Animator& message = MakeAnimator("BoxMessage");
    SoundSource& sound = MakeSound("BoxSound");
    GameObject& hint = MakeHint("BoxHint");
    ItemFullEyeTest() {
        box.Item = clip, box.Canvas = canvas, box.KeyCanvas = keyCanvas, box.HandKey = handKey;
        box.Key = key, box.HandEye = handEye, box.Keys = message, box.PickSound = sound;
        box.Pick = MakeSoundClip("PickClip"), box.Hint = hint;
        Bind(canvas, box, &ItemFullEye::OnButtonPress);
        Bind(keyCanvas, box, &ItemFullEye::OnButtonTake);
    }
};

TEST_F(ItemFullEyeTest, RefusesTheKeyWhileAnEyeIsShownThenHandsItOut) {
    Frame();
    Enter(player, zone);
    PressNow(canvas);
    EXPECT_EQ(clip.StartCount("Scene"), 1);
    EXPECT_EQ(sound.CountOf(SoundEvent::Play), 1);
    EXPECT_TRUE(keyCanvas.ActiveSelf());

    // The refused press changes nothing but the message: the key, the take panel and the hint stay
    // as they were and no pick sound is heard, so the player can try again.
    PressNow(keyCanvas);
    EXPECT_EQ(message.TriggerCount("Cheie"), 1);
    EXPECT_FALSE(handKey.ActiveSelf());
    EXPECT_TRUE(key.ActiveSelf());
    EXPECT_TRUE(keyCanvas.ActiveSelf());
    EXPECT_TRUE(MeshOn(hint));
    EXPECT_EQ(sound.CountOf(SoundEvent::OneShot), 0);

    // Hiding the eye is the sole change between the refused press and the accepted one.
    handEye.SetActive(false);
    Ref<GameObject> zoneRef = zone;
    PressNow(keyCanvas);
    EXPECT_TRUE(handKey.ActiveSelf());
    EXPECT_FALSE(zoneRef.IsAlive());
    auto shots = EventsOf(sound, SoundEvent::OneShot);
    ASSERT_EQ(shots.size(), 1u);
    EXPECT_EQ(shots[0].clip, "PickClip");
    EXPECT_FLOAT_EQ(shots[0].volume, 2.0f);
    EXPECT_FALSE(MeshOn(hint));
    // Still 1 from the refusal, so handing out the key does not trigger the message again.
    EXPECT_EQ(message.TriggerCount("Cheie"), 1);
}

// The parameter is the number of hints on the cupboard. It also decides whether a message is set,
// so both the bare and the fully equipped cupboard are covered.
class ItemEmptyTest : public PuzzleTest, public ::testing::WithParamInterface<int> {};

TEST_P(ItemEmptyTest, OpensGoesAndSwitchesOffEveryHint) {
    GameObject& zone = MakeZone("Cupboard", Spot(1));
    auto& cupboard = Add<ItemEmpty>(zone);
    ClipPlayer& clip = MakeClips("CupboardModel", {"Scene"});
    GameObject& canvas = MakePanel("CupboardPanel");
    SoundSource& sound = MakeSound("CupboardSound");
    std::vector<GameObject*> hints;
    for (int i = 0; i < GetParam(); ++i) {
        hints.push_back(&MakeHint("Hint" + std::to_string(i)));
        // The cupboard gets its own entry, while the local list keeps pointers for the check at
        // the end. The hints are separate objects and outlive the cupboard.
        cupboard.hint.push_back(*hints.back());
    }
    cupboard.Item = clip, cupboard.Canvas = canvas, cupboard.DoorSound = sound;
    // With a message set, the player is told there is nothing inside; without, it only opens.
    Animator& notes = Make("Notes").Add<Animator>();
    if (GetParam() > 0) cupboard.EmptyText = notes;
    Bind(canvas, cupboard, &ItemEmpty::OnButtonPress);
    Frame();
    Enter(player, zone);
    EXPECT_TRUE(canvas.ActiveSelf());
    Ref<GameObject> zoneRef = zone, canvasRef = canvas;
    PressNow(canvas);
    EXPECT_EQ(clip.StartCount("Scene"), 1);
    EXPECT_FALSE(canvasRef.IsAlive());
    EXPECT_FALSE(zoneRef.IsAlive());
    EXPECT_EQ(sound.CountOf(SoundEvent::Play), 1);
    // With 3 hints the message is set and triggered once. With 0 it was not handed to the
    // cupboard, so its count stays 0.
    EXPECT_EQ(notes.TriggerCount("Empty"), GetParam() > 0 ? 1 : 0);
    for (GameObject* h : hints) EXPECT_FALSE(MeshOn(*h));
    Leave(player);
    EXPECT_EQ(Warnings(), 0);
}

// Zero covers the empty hint list, where opening must still work; three shows that the script goes
// on past the first hint.
INSTANTIATE_TEST_SUITE_P(HintCounts, ItemEmptyTest, ::testing::Values(0, 3));

}  // namespace
}  // namespace gloam::testing
