// Locked doors and the Usa door: refusals, opening, one key per door, the
// editor-ticked Open, and the Usa item left in place.
#include "game/puzzles/doors.h"

#include <gmock/gmock.h>

#include "game/puzzles/pickups.h"
#include "puzzle_fixture.h"

namespace gloam::testing {
namespace {

using namespace game;

// Builds door rigs in a test world, presses their panels and checks everything a press can change:
// hand model, clip, sound, Open, key flag and collider. MakeDoor fills a DoorParts and binds the
// panel's button to the script, and the parameterised tests run the same steps over four kinds of
// door, with KeyOf picking the class-wide flag that opens each. Tests run a Frame() after
// building, because the scripts reset Open when they start, and enter the zone before pressing.
// The Usa door has its own fixture, since it reads another flag and leaves it set.
struct DoorParts {
    GameObject* zone;
    LockedDoor* door;
    GameObject* canvas;
    GameObject* hand;
    ClipPlayer* clip;
    GameObject* col;  // null for the doors without a blocking collider
    Animator* message;
    SoundSource* sound;
};

// The order matters: DoorName uses the value as an index into its table, so BackEye (3) gives
// "OpenDoorBackEye". Moving or adding a kind means changing that table too.
enum class Kind { Plain, Back, Eye, BackEye };

class DoorTest : public PuzzleTest {
protected:
    DoorParts MakeDoor(Kind kind, int spot, const std::string& name = "Door") {
        DoorParts d{};
        d.zone = &MakeZone(name, Spot(spot));
        // Points at the Col field of the concrete script, so the blocker made after the switch can
        // be stored there. It stays null for Plain and Eye, which get no blocker.
        Ref<GameObject>* col = nullptr;
        switch (kind) {
            case Kind::Plain:
                d.door = &Add<OpenDoor>(*d.zone);
                break;
            case Kind::Eye:
                d.door = &Add<OpenDoorEye>(*d.zone);
                break;
            case Kind::Back: {
                auto& s = Add<OpenDoorBack>(*d.zone);
                d.door = &s;
                col = &s.Col;
                break;
            }
            case Kind::BackEye: {
                auto& s = Add<OpenDoorBackEye>(*d.zone);
                d.door = &s;
                col = &s.Col;
                break;
            }
        }
        d.canvas = &MakePanel(name + "Panel");
        d.hand = &MakeItem(name + "HandKey");
        d.clip = &MakeClips(name + "Model", {"Scene"});
        d.message = &MakeAnimator(name + "Message");
        d.sound = &MakeSound(name + "Sound");
        if (col) {
            // The blocker stands 3 units along z from the zone's centre: for spot 1, at (10, 0,
            // 3).
            d.col = &MakeBlocker(name + "Col", Spot(spot) + Vec3{0, 0, 3});
            *col = d.col;
        }
        // CanvasKey takes the message animator, not a panel; the panel goes into Canvas.
        d.door->CanvasKey = d.message, d.door->Canvas = d.canvas, d.door->Hand = d.hand;
        d.door->Door = d.clip, d.door->DoorSound = d.sound;
        Bind(*d.canvas, *d.door, &LockedDoor::OnButtonPress);
        return d;
    }
    // Returns a reference, so a test can set the flag, read it back or compare its address.
    static bool& KeyOf(Kind k) {
        return k == Kind::Plain || k == Kind::Back ? TakeKey::Key : TakeKeyEye::Key;
    }
    // Needs a rig with a collider: d.col is dereferenced unchecked, so callers test it first.
    bool ColOn(const DoorParts& d) { return d.col->FindPtr<BoxCollider>()->Enabled(); }
    // A sound event of any kind breaks this, so it fits only tests that leave door_locked
    // unloaded; with that clip, a refusal records a OneShot.
    bool Untouched(const DoorParts& d) {
        return d.hand->ActiveSelf() && d.clip->PlayRequests().empty() && !d.door->Open &&
               d.sound->Events().empty() && (!d.col || (ColOn(d) && Blocked(d.col->Position())));
    }
};

class EveryDoorTest : public DoorTest, public ::testing::WithParamInterface<Kind> {};

TEST_P(EveryDoorTest, WithoutItsKeyRefusesEveryTimeAndChangesNothingElse) {
    Kind kind = GetParam();
    DoorParts d = MakeDoor(kind, 1);
    Frame();
    // The other kind of key does not open this door.
    bool& other = &KeyOf(kind) == &TakeKey::Key ? TakeKeyEye::Key : TakeKey::Key;
    // The flags are told apart by address, because their values are both false at this point.
    other = true;
    Enter(player, *d.zone);
    for (int i = 0; i < 3; ++i) PressNow(*d.canvas);
    EXPECT_EQ(d.message->TriggerCount("Cheie"), 3);
    // The total equals the "Cheie" count, so no other trigger was fired.
    EXPECT_EQ(d.message->Triggers().size(), 3u);
    EXPECT_TRUE(Untouched(d));
    EXPECT_TRUE(d.canvas->ActiveSelf());
    EXPECT_TRUE(other);
}

TEST_P(EveryDoorTest, WithItsKeyOpensUsesTheKeyUpAndHidesThePanelAtTheNextStay) {
    Kind kind = GetParam();
    DoorParts d = MakeDoor(kind, 1);
    Frame();
    KeyOf(kind) = true;
    Enter(player, *d.zone);
    PressNow(*d.canvas);
    EXPECT_FALSE(d.hand->ActiveSelf());
    EXPECT_EQ(d.clip->StartCount("Scene"), 1);
    EXPECT_TRUE(d.door->Open);
    EXPECT_FALSE(KeyOf(kind));
    EXPECT_EQ(d.sound->CountOf(SoundEvent::Play), 1);
    EXPECT_TRUE(d.canvas->ActiveSelf());  // the press handler leaves the panel to the zone
    if (d.col) {
        EXPECT_FALSE(ColOn(d));
        EXPECT_FALSE(Blocked(d.col->Position()));  // the way is open
    }
    // The panel outlives the press: the zone hides it when it next handles the player's stay.
    Frame();
    EXPECT_FALSE(d.canvas->ActiveSelf());
    // Coming back tests the entry, and the frames after it test the stay; neither may show the
    // panel of an open door.
    Leave(player);
    Enter(player, *d.zone);
    Frames(3);
    EXPECT_FALSE(d.canvas->ActiveSelf());  // opening never reverses
    EXPECT_TRUE(d.message->Triggers().empty());
    EXPECT_EQ(Warnings(), 0);
}

TEST_P(EveryDoorTest, OpenTickedInTheEditorStillStartsClosed) {
    DoorParts d = MakeDoor(GetParam(), 1);
    d.door->Open = true;
    // The script starts in this frame and sets Open to false, which is why the panel then appears
    // on entry.
    Frame();
    EXPECT_FALSE(d.door->Open);
    Enter(player, *d.zone);
    EXPECT_TRUE(d.canvas->ActiveSelf());
}

// With the game's sounds loaded, trying a locked door rattles its handle;
// once open, nothing does.
TEST_P(EveryDoorTest, ALockedDoorRattlesItsHandle) {
    // Makes the clip available to the doors. The refusal test above skips this and sees no sound
    // event.
    world().assets().Clip("door_locked");
    DoorParts d = MakeDoor(GetParam(), 1);
    Frame();
    Enter(player, *d.zone);
    PressNow(*d.canvas);
    ASSERT_EQ(d.sound->Events().size(), 1u);
    EXPECT_EQ(d.sound->Events()[0].kind, SoundEvent::OneShot);
    EXPECT_EQ(d.sound->Events()[0].clip, "door_locked");
    // Opening uses Play and refusing uses OneShot, so after one of each both counts stand at 1.
    KeyOf(GetParam()) = true;
    PressNow(*d.canvas);
    EXPECT_EQ(d.sound->CountOf(SoundEvent::OneShot), 1);
    EXPECT_EQ(d.sound->CountOf(SoundEvent::Play), 1);
}

// GoogleTest adds this to each test's name, so the names must be unique and hold only letters,
// digits and underscores.
std::string DoorName(const ::testing::TestParamInfo<Kind>& info) {
    static const char* const kNames[] = {"OpenDoor", "OpenDoorBack", "OpenDoorEye",
                                         "OpenDoorBackEye"};
    return kNames[int(info.param)];
}

INSTANTIATE_TEST_SUITE_P(Doors, EveryDoorTest,
                         ::testing::Values(Kind::Plain, Kind::Back, Kind::Eye, Kind::BackEye),
                         DoorName);

TEST_F(DoorTest, OneKeyOpensOneDoor) {
    DoorParts first = MakeDoor(Kind::Plain, 1, "First");
    DoorParts second = MakeDoor(Kind::Plain, 2, "Second");
    Frame();
    TakeKey::Key = true;
    Enter(player, *first.zone);
    PressNow(*first.canvas);
    ASSERT_TRUE(first.door->Open);
    Enter(player, *second.zone);
    // The first door set the shared flag back to false, so this press is refused although a key
    // was held a moment ago.
    PressNow(*second.canvas);
    EXPECT_EQ(second.message->TriggerCount("Cheie"), 1);
    EXPECT_TRUE(Untouched(second));
    TakeKey::Key = true;  // another key picked up
    PressNow(*second.canvas);
    EXPECT_TRUE(second.door->Open);
}

TEST_F(DoorTest, NonPlayerBodyNeitherShowsNorKeepsTheDoorPanel) {
    DoorParts d = MakeDoor(Kind::Plain, 1);
    GameObject& crate = MakeBody("Crate");
    Frame();
    Enter(crate, *d.zone);
    // The stay also governs the panel, so entering alone would not be enough of a check.
    Frames(2);
    EXPECT_FALSE(d.canvas->ActiveSelf());
}

// Members are initialised in the order they are declared, so zone must come before usa, which is
// added to it. The constructor body then connects the parts once they all exist.
class UsaTest : public PuzzleTest {
protected:
    GameObject& zone = MakeZone("Usa", Spot(1));
    Usa& usa = Add<Usa>(zone);
    GameObject& canvas = MakePanel("UsaPanel");
    GameObject& handKey = MakeItem("HandBook");
    ClipPlayer& clip = MakeClips("UsaModel", {"Scene"});
    Animator& message = MakeAnimator("UsaMessage");
    GameObject& usa2 = MakeBlocker("Usa2", Spot(1) + Vec3{0, 0, 3});
    SoundSource& sound = MakeSound("UsaSound");
    UsaTest() {
        usa.usa = clip, usa.HandKey = handKey, usa.cheie = message, usa.canvas = canvas;
        usa.Usa2 = usa2, usa.DoorSound = sound;
        Bind(canvas, usa, &Usa::OnButtonDoorPress);
    }
};

TEST_F(UsaTest, RefusesWithoutTheItemThenOpensAndLeavesItSet) {
    Frame();
    Enter(player, zone);
    PressNow(canvas);
    EXPECT_EQ(message.TriggerCount("Cheie"), 1);
    EXPECT_TRUE(handKey.ActiveSelf());
    EXPECT_TRUE(clip.PlayRequests().empty());
    EXPECT_TRUE(canvas.ActiveSelf());

    // The item is this class-wide flag; the "Cheie" counted on the animator is only the refusal's
    // trigger name.
    UnlockLevel3Shared::Cheie = true;
    PressNow(canvas);
    EXPECT_EQ(clip.StartCount("Scene"), 1);
    EXPECT_FALSE(handKey.ActiveSelf());
    EXPECT_TRUE(usa.Open);
    EXPECT_FALSE(usa2.FindPtr<BoxCollider>()->Enabled());
    EXPECT_FALSE(Blocked(usa2.Position()));
    EXPECT_EQ(sound.CountOf(SoundEvent::Play), 1);
    EXPECT_TRUE(UnlockLevel3Shared::Cheie);  // a bookshelf still takes it
    Frame();
    EXPECT_FALSE(canvas.ActiveSelf());
    // Still 1 from the first press: opening does not fire the refusal message.
    EXPECT_EQ(message.TriggerCount("Cheie"), 1);
}

TEST_F(UsaTest, ShowsItsPanelForAnyColliderWhileClosed) {
    GameObject& crate = MakeBody("Crate");
    Frame();
    // Unlike the key doors, this zone does not ask who entered, so a crate shows the panel and its
    // leaving hides it.
    Enter(crate, zone);
    EXPECT_TRUE(canvas.ActiveSelf());
    Leave(crate);
    EXPECT_FALSE(canvas.ActiveSelf());
}

}  // namespace
}  // namespace gloam::testing
