// A first room played end to end: walk to the key, take it, walk to the
// door, open it; the key is used up and the doorway is free.
#include <gmock/gmock.h>

#include "game/puzzles/bookshelves.h"
#include "game/puzzles/doors.h"
#include "game/puzzles/pickups.h"
#include "puzzle_fixture.h"

namespace gloam::testing {
namespace {

using namespace game;

// Plays whole rooms by moving the player in small steps, so zones open and close their panels
// through real movement instead of direct Enter calls. Each test wires its pickups and doors
// first, runs one frame, then alternates WalkTo and PressNow. The hand items and the static flags
// carry progress from one script to the next.
class FirstRoomTest : public PuzzleTest {
protected:
    // Walks the player at walking pace, one frame at a time.
    void WalkTo(Vec3 target) {
        constexpr float kSpeed = 3.0f;
        // The cap turns a target that is never reached into a test failure instead of an endless
        // loop. It allows a walk of at most 1000 steps of kSpeed * kPhysicsStep.
        for (int i = 0; i < 1000; ++i) {
            Vec3 p = player.Position();
            Vec3 d = target - p;
            float len = d.Length();
            // Tested before moving, so a target already reached costs no frame.
            if (len < 1e-3f) return;
            float step = kSpeed * kPhysicsStep;
            // The last step lands exactly on the target. A full step there would overshoot, and
            // the player could swing back and forth around it.
            player.SetPosition(len <= step ? target : p + d * (step / len));
            Frame();
        }
        // FAIL() returns only from this function, which must therefore return void. The calling
        // test goes on to its next line.
        FAIL() << "never arrived";
    }
};

TEST_F(FirstRoomTest, TakeTheKeyAndOpenTheDoor) {
    player.SetPosition({0, 0, 0});
    GameObject& camera = Make("Camera", &player);
    // The hand key hangs under the camera, which hangs under the player, so ActiveInScene() below
    // holds only if that whole chain is active.
    GameObject& handKey = Make("HandKey", &camera);
    handKey.SetActive(false);

    // The key lies on a table; its model carries the zone.
    GameObject& key = MakeZone("Key", {4, 0, 0});
    auto& takeKey = Add<TakeKey>(key);
    GameObject& keyPanel = MakePanel("KeyPanel");
    SoundSource& keySound = MakeSound("KeyPickSound");
    // cheie is the object that also carries the zone and this script, so taking the key switches
    // off the pickup itself.
    takeKey.canvas = keyPanel, takeKey.Hand = handKey, takeKey.cheie = key;
    takeKey.KeyBook = MakeAnimator("Message"), takeKey.PickSound = keySound;
    takeKey.KeySound = MakeSoundClip("KeyClip");
    Bind(keyPanel, takeKey, &TakeKey::OnButtonPress);

    // The door at the far wall, its leaf blocking the doorway.
    GameObject& door = MakeZone("Door", {0, 0, 8});
    auto& openDoor = Add<OpenDoorBack>(door);
    GameObject& doorPanel = MakePanel("DoorPanel");
    ClipPlayer& leaf = MakeClips("DoorLeaf", {"Scene"}, 1.5f);
    GameObject& doorway = MakeBlocker("Doorway", {0, 0, 9.5f});
    Animator& doorMessage = MakeAnimator("DoorMessage");
    SoundSource& doorSound = MakeSound("DoorSound");
    openDoor.CanvasKey = doorMessage, openDoor.Canvas = doorPanel, openDoor.Hand = handKey;
    openDoor.Door = leaf, openDoor.Col = doorway, openDoor.DoorSound = doorSound;
    // OnButtonPress belongs to the base LockedDoor, so the type is named here and openDoor
    // converts to it.
    Bind<LockedDoor>(doorPanel, openDoor, &LockedDoor::OnButtonPress);

    Frame();
    // Checked while the door is shut, so that the later EXPECT_FALSE proves the press freed the
    // doorway.
    ASSERT_TRUE(Blocked({0, 0, 9.5f}));

    // The door first: locked.
    WalkTo({0, 0, 7.5f});
    ASSERT_TRUE(doorPanel.ActiveSelf());
    PressNow(doorPanel);
    EXPECT_EQ(doorMessage.TriggerCount("Cheie"), 1);
    EXPECT_FALSE(openDoor.Open);

    // The key.
    WalkTo({0, 0, 0});
    EXPECT_FALSE(doorPanel.ActiveSelf());
    WalkTo({3.5f, 0, 0});
    ASSERT_TRUE(keyPanel.ActiveSelf());
    PressNow(keyPanel);
    // The panel's hiding is checked one frame after the press, here and again for the door below.
    Frame();
    EXPECT_TRUE(TakeKey::Key);
    EXPECT_TRUE(handKey.ActiveInScene());
    EXPECT_FALSE(key.ActiveSelf());
    EXPECT_FALSE(keyPanel.ActiveSelf());
    EXPECT_EQ(keySound.CountOf(SoundEvent::OneShot), 1);

    // Back to the door, which opens now.
    WalkTo({0, 0, 7.5f});
    ASSERT_TRUE(doorPanel.ActiveSelf());
    PressNow(doorPanel);
    EXPECT_TRUE(openDoor.Open);
    EXPECT_FALSE(TakeKey::Key);  // used up
    EXPECT_FALSE(handKey.ActiveSelf());
    EXPECT_TRUE(leaf.IsPlaying("Scene"));
    EXPECT_EQ(doorSound.CountOf(SoundEvent::Play), 1);
    Frame();
    EXPECT_FALSE(doorPanel.ActiveSelf());
    // Two seconds outlast the 1.5 second clip. The leaf then stops with its clip time at 1.5, so
    // it rests in the open pose and does not rewind.
    RunFor(2.0f);
    EXPECT_FALSE(leaf.IsPlaying());
    EXPECT_FLOAT_EQ(leaf.ClipTime(), 1.5f);

    // Through the doorway and out.
    EXPECT_FALSE(Blocked({0, 0, 9.5f}));
    // The way out leads from z = 7.5 past the door zone's centre at 8 and the doorway at 9.5. An
    // opened door must neither show its panel nor repeat its message on the way.
    WalkTo({0, 0, 12});
    EXPECT_FALSE(doorPanel.ActiveSelf());
    EXPECT_EQ(doorMessage.TriggerCount("Cheie"), 1);
    EXPECT_EQ(Warnings(), 0);
}

// The book opens the Usa door and is still in hand for the bookshelf behind it.
TEST_F(FirstRoomTest, BookOpensTheUsaDoorAndThenTheBookshelf) {
    player.SetPosition({0, 0, 0});
    GameObject& handBook = Make("HandBook", &player);
    handBook.SetActive(false);

    GameObject& book = MakeZone("Book", {4, 0, 0});
    auto& takeBook = Add<TakeBook>(book);
    GameObject& bookPanel = MakePanel("BookPanel");
    takeBook.canvas = bookPanel, takeBook.Hand = handBook, takeBook.cheie = book;
    // In TakeBook the field Sound holds the source and PickSound the clip, while in TakeKey
    // PickSound is the source and KeySound the clip.
    takeBook.KeyBook = MakeAnimator("Message"), takeBook.Sound = MakeSound("BookSound");
    takeBook.PickSound = MakeSoundClip("BookClip");
    Bind(bookPanel, takeBook, &TakeBook::OnButtonPress);

    GameObject& door = MakeZone("Usa", {0, 0, 8});
    auto& usa = Add<Usa>(door);
    GameObject& doorPanel = MakePanel("UsaPanel");
    ClipPlayer& leaf = MakeClips("UsaLeaf", {"Scene"});
    GameObject& doorway = MakeBlocker("Usa2", {0, 0, 9.5f});
    usa.usa = leaf, usa.HandKey = handBook, usa.cheie = MakeAnimator("UsaMessage");
    usa.canvas = doorPanel, usa.Usa2 = doorway, usa.DoorSound = MakeSound("UsaSound");
    Bind(doorPanel, usa, &Usa::OnButtonDoorPress);

    GameObject& shelf = MakeZone("Bookshelf", {0, 0, 14});
    auto& bookshelf = Add<LVL5Bookshelf>(shelf);
    GameObject& shelfPanel = MakePanel("ShelfPanel");
    ClipPlayer& shelfDoor = MakeClips("ShelfDoor", {"Scene"});
    // Starts hidden, so finding it active at the end shows that the shelf press revealed it.
    GameObject& shelfBook = MakeItem("ShelfBook", false);
    Animator& shelfMessage = MakeAnimator("ShelfMessage");
    bookshelf.canvas = shelfPanel, bookshelf.Door = shelfDoor,
    bookshelf.Maner = MakeClips("Maner", {"Scene"});
    bookshelf.Hand = handBook, bookshelf.Book = shelfBook, bookshelf.CanvasBook = shelfMessage;
    bookshelf.DoorSound = MakeSound("ShelfSound");
    Bind(shelfPanel, bookshelf, &LVL5Bookshelf::PortalButtonPressed);
    Frame();

    WalkTo({3.5f, 0, 0});
    PressNow(bookPanel);
    Frame();
    ASSERT_TRUE(handBook.ActiveSelf());
    WalkTo({0, 0, 7.5f});
    ASSERT_TRUE(doorPanel.ActiveSelf());
    PressNow(doorPanel);
    EXPECT_TRUE(usa.Open);
    EXPECT_FALSE(Blocked({0, 0, 9.5f}));
    // Opening the door leaves this flag set. The shelf press further on clears it together with
    // TakeBook::Key.
    EXPECT_TRUE(UnlockLevel3Shared::Cheie);

    WalkTo({0, 0, 13.5f});
    ASSERT_TRUE(shelfPanel.ActiveSelf());
    PressNow(shelfPanel);
    EXPECT_EQ(shelfMessage.TriggerCount("Book"), 0);
    EXPECT_EQ(shelfDoor.StartCount("Scene"), 1);
    EXPECT_TRUE(shelfBook.ActiveSelf());
    EXPECT_FALSE(UnlockLevel3Shared::Cheie);
    EXPECT_FALSE(TakeBook::Key);
    EXPECT_EQ(Warnings(), 0);
}

}  // namespace
}  // namespace gloam::testing
