// Held-item pickups: the press sets the flag, the next zone stay swaps the
// lying item for the hand model; the key and the book exclude each other.
#include "game/puzzles/pickups.h"

#include <gmock/gmock.h>

#include <functional>

#include "game/puzzles/button_only.h"
#include "game/puzzles/eye_pickups.h"
#include "puzzle_fixture.h"

namespace gloam::testing {
namespace {

using namespace game;

// The parts every held-item pickup has, whatever its fields are called.
struct Pickup {
    // Carries the pickup script as well as the trigger volume.
    GameObject* zone;
    GameObject* canvas;
    GameObject* hand;
    // Can be the same object as the zone, in which case hiding the item switches the zone off too.
    GameObject* item;
    Animator* message;  // null for the pickups that never refuse
    SoundSource* sound;
};

// Each builder makes the common parts, adds one script to the zone, fills its fields and binds its
// press handler to the panel's button. Scripts clear their flag when created, so tests build all
// their pickups and run a Frame before setting or pressing anything.
class PickupTest : public PuzzleTest {
protected:
    // The lying item is its own object beside the zone unless `itemIsZone`.
    Pickup Parts(const std::string& name, int spot, bool itemIsZone = false) {
        // The struct has no default values, so all six pointers are set here. Names are built from
        // the prefix: "Key" gives KeyPanel, KeyHand, KeyLying, KeyMessage and KeySound.
        Pickup p;
        p.zone = &MakeZone(name, Spot(spot));
        p.canvas = &MakePanel(name + "Panel");
        p.hand = &MakeItem(name + "Hand", false);
        p.item = itemIsZone ? p.zone : &MakeItem(name + "Lying");
        p.message = &MakeAnimator(name + "Message");
        p.sound = &MakeSound(name + "Sound");
        return p;
    }
    Pickup Key(int spot = 1, TakeKey** out = nullptr) {
        Pickup p = Parts("Key", spot);
        auto& s = Add<TakeKey>(*p.zone);
        s.canvas = p.canvas, s.Hand = p.hand, s.cheie = p.item, s.KeyBook = p.message;
        // The clip is named KeySound, while the source's own clip is KeySoundClip because
        // MakeSound appends "Clip". A one-shot recorded as KeySound therefore proves that the
        // script passed this field and not the source's default.
        s.PickSound = p.sound, s.KeySound = MakeSoundClip("KeySound");
        Bind(*p.canvas, s, &TakeKey::OnButtonPress);
        if (out) *out = &s;
        return p;
    }
    // The eye hand comes from the caller, because the tests switch it and its parent on and off
    // themselves.
    Pickup KeyEye(int spot, GameObject& handEye) {
        Pickup p = Parts("KeyEye", spot);
        auto& s = Add<TakeKeyEye>(*p.zone);
        s.canvas = p.canvas, s.Hand = p.hand, s.cheie = p.item, s.Keys = p.message;
        s.HandEye = &handEye, s.PickSound = p.sound, s.KeySound = MakeSoundClip("KeySound");
        Bind(*p.canvas, s, &TakeKeyEye::OnButtonPress);
        return p;
    }
    Pickup Book(int spot = 2) {
        Pickup p = Parts("Book", spot);
        auto& s = Add<TakeBook>(*p.zone);
        s.canvas = p.canvas, s.Hand = p.hand, s.cheie = p.item, s.KeyBook = p.message;
        // The roles differ from the keys: here Sound is the source and PickSound the clip played
        // through it.
        s.Sound = p.sound, s.PickSound = MakeSoundClip("BookSound");
        Bind(*p.canvas, s, &TakeBook::OnButtonPress);
        return p;
    }
    Pickup Axe(int spot = 3) {
        // Passing true makes the axe its own zone.
        Pickup p = Parts("Axe", spot, true);
        auto& s = Add<TakeAxe>(*p.zone);
        s.canvas = p.canvas, s.Hand = p.hand, s.axe = p.item, s.PickSound = p.sound;
        Bind(*p.canvas, s, &TakeAxe::OnButtonPress);
        // Parts has already made an animator, but no script field refers to it; null keeps a test
        // from checking it by mistake.
        p.message = nullptr;
        return p;
    }
    Pickup Hammer(int spot = 4) {
        Pickup p = Parts("Hammer", spot);
        auto& s = Add<TakeHammer>(*p.zone);
        s.canvas = p.canvas, s.Hand = p.hand, s.hammer = p.item, s.PickSound = p.sound;
        s.Pick = MakeSoundClip("HammerSound");
        Bind(*p.canvas, s, &TakeHammer::OnButtonPress);
        p.message = nullptr;
        return p;
    }
    // Not the opposite of Lying: if the hand and the item are both shown, neither holds. Holding
    // also wants the panel closed, whereas Lying ignores the panel and so still fits after a
    // refusal that leaves it open.
    static bool Holding(const Pickup& p) {
        return p.hand->ActiveSelf() && !p.item->ActiveSelf() && !p.canvas->ActiveSelf();
    }
    static bool Lying(const Pickup& p) { return !p.hand->ActiveSelf() && p.item->ActiveSelf(); }
};

// Walks through the two steps of a pickup. The checks between PressNow and Frame see the state
// after the handler has run but before the zone stay has acted on the flag.
TEST_F(PickupTest, KeyPressSetsTheFlagAndTheNextStaySwapsItemForHand) {
    TakeKey::Key = true;  // left over from an earlier level
    Pickup key = Key();
    Frame();
    EXPECT_FALSE(TakeKey::Key);

    Enter(player, *key.zone);
    EXPECT_TRUE(key.canvas->ActiveSelf());
    PressNow(*key.canvas);
    EXPECT_TRUE(TakeKey::Key);
    EXPECT_TRUE(Lying(key));  // the display waits for the next zone stay
    auto shots = EventsOf(*key.sound, SoundEvent::OneShot);
    // Fatal because the next lines index the first element.
    ASSERT_EQ(shots.size(), 1u);
    EXPECT_EQ(shots[0].clip, "KeySound");
    EXPECT_FLOAT_EQ(shots[0].volume, 2.5f);

    Frame();
    EXPECT_TRUE(Holding(key));
    Frames(5);
    EXPECT_FALSE(key.canvas->ActiveSelf());  // never again while the flag holds
    Leave(player);
    EXPECT_TRUE(Holding(key));
    EXPECT_EQ(Warnings(), 0);
}

// Each case: what is in the hand, which pickup is pressed, whether it refuses.
struct ExclusionCase {
    // Also used as the suffix of the test name, so it must be unique and made of letters, digits
    // or underscores.
    const char* name;
    // Sets the flags or objects that stand for what is already held. It runs after the first
    // Frame, so creating the pickup can't wipe what it sets.
    std::function<void(PickupTest&, GameObject& handEye)> inHand;
    bool pressBook;  // else the key of the row's kind
    // Chooses the eye key over the plain key and matters only when pressBook is false; no row sets
    // both.
    bool eyeKey;
    bool refused;
};

// GoogleTest finds this overload by the argument's type and prints the case name in messages
// instead of the raw bytes of the struct.
void PrintTo(const ExclusionCase& c, std::ostream* os) {
    *os << c.name;
}

class ExclusionTest : public PickupTest, public ::testing::WithParamInterface<ExclusionCase> {};

// Builds one pickup, fakes what is held, presses twice and then checks either a complete refusal
// or a complete pickup. Only the pressed pickup is created; the rival is represented by its flag
// alone, so no second script can clear it.
TEST_P(ExclusionTest, KeyAndBookExcludeEachOtherAndTheEyeKeyMindsOnlyTheEyeHand) {
    const ExclusionCase& c = GetParam();
    GameObject& eyeHolder = MakeItem("EyeHolder");
    // Made a child so that a row can hide the parent while the hand's own switch stays on.
    GameObject& handEye = Make("HandEye", &eyeHolder);
    handEye.SetActive(false);
    Pickup p = c.pressBook ? Book(1) : (c.eyeKey ? KeyEye(1, handEye) : Key(1));
    Frame();
    c.inHand(*this, handEye);
    // Taken after inHand and before the presses, so a refusal can be shown to change neither flag.
    // In the first row book is true and key false, and both must stay so.
    bool book = TakeBook::Key, key = TakeKey::Key;
    Enter(player, *p.zone);
    Press(*p.canvas);
    Press(*p.canvas);  // the refusal plays every time
    Frames(2);
    if (c.refused) {
        EXPECT_EQ(p.message->TriggerCount("Cheie"), 2);
        // Two presses give two triggers in total, so together with the count above no trigger
        // other than "Cheie" was fired.
        EXPECT_EQ(p.message->Triggers().size(), 2u);
        EXPECT_TRUE(p.canvas->ActiveSelf());  // the panel stays
        EXPECT_TRUE(Lying(p));
        EXPECT_TRUE(p.sound->Events().empty());
        EXPECT_EQ(TakeBook::Key, book);
        EXPECT_EQ(TakeKey::Key, key);
        EXPECT_FALSE(TakeKeyEye::Key);
    } else {
        EXPECT_TRUE(p.message->Triggers().empty());
        EXPECT_TRUE(Holding(p));
        // For a key row this must be false even with the book already held: in
        // EyeKeyTakenWithBookInHand TakeBook::Key is true, but Cheie stays false because no book
        // was pressed.
        EXPECT_EQ(TakeBook::Key && UnlockLevel3Shared::Cheie, c.pressBook);
        if (c.eyeKey) {
            EXPECT_TRUE(TakeKeyEye::Key);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Pickups, ExclusionTest,
    ::testing::Values(
        ExclusionCase{"KeyRefusedWithBookInHand",
                      [](PickupTest&, GameObject&) { TakeBook::Key = true; }, false, false, true},
        ExclusionCase{"BookRefusedWithKeyInHand",
                      [](PickupTest&, GameObject&) { TakeKey::Key = true; }, true, false, true},
        ExclusionCase{"BookTakenWithEyeKeyInHand",
                      [](PickupTest&, GameObject&) { TakeKeyEye::Key = true; }, true, false, false},
        ExclusionCase{"EyeKeyTakenWithBookInHand",
                      [](PickupTest&, GameObject&) { TakeBook::Key = true; }, false, true, false},
        ExclusionCase{"EyeKeyRefusedWhileAnEyeIsShown",
                      [](PickupTest&, GameObject& h) { h.SetActive(true); }, false, true, true},
        ExclusionCase{"EyeKeyTakenWhenTheEyeHandsParentIsHidden",
                      [](PickupTest& t, GameObject& h) {
                          // The hand's own switch is on but its parent is hidden, and the key must
                          // be taken: what counts is whether the hand is really shown.
                          h.SetActive(true);
                          h.ParentPtr()->SetActive(false);
                          (void)t;
                      },
                      false, true, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PickupTest, BookAlsoSetsTheUsaAndBookshelfItemAndPlaysItsClip) {
    Pickup book = Book();
    Frame();
    Enter(player, *book.zone);
    PressNow(*book.canvas);
    EXPECT_TRUE(TakeBook::Key);
    // A press on the book sets two flags, its own and this one, which belongs to another class.
    EXPECT_TRUE(UnlockLevel3Shared::Cheie);
    auto shots = EventsOf(*book.sound, SoundEvent::OneShot);
    ASSERT_EQ(shots.size(), 1u);
    EXPECT_EQ(shots[0].clip, "BookSound");
    EXPECT_FLOAT_EQ(shots[0].volume, 2.5f);
    Frame();
    EXPECT_TRUE(Holding(book));
}

// The axe sounds through Play on its source, not as a one-shot, so the two kinds of event are
// counted separately.
TEST_F(PickupTest, AxeSoundsAtTheDisplayNotAtThePressAndOnlyOnce) {
    Pickup axe = Axe();  // the axe carries its own zone
    Frame();
    // The script raises the volume at creation; a source it doesn't touch stays at 1, as the
    // creation cases show.
    EXPECT_FLOAT_EQ(axe.sound->Volume(), 2.0f);
    Enter(player, *axe.zone);
    PressNow(*axe.canvas);
    EXPECT_TRUE(TakeAxe::Axe);
    EXPECT_EQ(axe.sound->CountOf(SoundEvent::Play), 0);
    Frame();
    EXPECT_TRUE(Holding(axe));
    EXPECT_EQ(axe.sound->CountOf(SoundEvent::Play), 1);
    // Hiding the axe removed its zone: no further display, no further sound.
    Frames(5);
    Leave(player);
    Enter(player, *axe.zone);
    EXPECT_EQ(axe.sound->CountOf(SoundEvent::Play), 1);
    EXPECT_EQ(axe.sound->CountOf(SoundEvent::OneShot), 0);
    EXPECT_EQ(Warnings(), 0);
}

TEST_F(PickupTest, HammerSoundsAtThePressAndNotAtTheDisplay) {
    Pickup hammer = Hammer();
    Frame();
    Enter(player, *hammer.zone);
    PressNow(*hammer.canvas);
    EXPECT_TRUE(TakeHammer::Hammer);
    auto shots = EventsOf(*hammer.sound, SoundEvent::OneShot);
    ASSERT_EQ(shots.size(), 1u);
    EXPECT_EQ(shots[0].clip, "HammerSound");
    EXPECT_FLOAT_EQ(shots[0].volume, 2.0f);
    Frame();
    EXPECT_TRUE(Holding(hammer));
    // Counts events of every kind, so the display has added neither a Play nor a second one-shot.
    EXPECT_EQ(hammer.sound->Events().size(), 1u);
}

// The flag and the display can drift apart: the press sets the flag at once, but the swap needs a
// zone stay. Leaving closes the panel, and the item lies there until the player comes back.
TEST_F(PickupTest, PressAndLeaveInOneStepLeavesTheDisplayForTheReentry) {
    Pickup key = Key();
    Frame();
    Enter(player, *key.zone);
    PressNow(*key.canvas);
    Leave(player);  // the next physics step already finds the player outside
    EXPECT_TRUE(TakeKey::Key);
    EXPECT_TRUE(Lying(key));
    EXPECT_FALSE(key.canvas->ActiveSelf());
    // Time alone must not finish the pickup while the player is outside, although the flag is
    // already set.
    Frames(3);
    EXPECT_TRUE(Lying(key));
    Enter(player, *key.zone);
    EXPECT_TRUE(Holding(key));
}

// The wardrobe sets the same class-wide flag as the key's own button. The key's handler never
// runs, hence no one-shot, yet the zone swaps the item as soon as the player is inside.
TEST_F(PickupTest, FlagAlreadyTrueOnEntryRunsTheDisplayWithoutThePanel) {
    Pickup key = Key();
    GameObject& wardrobePanel = MakePanel("WardrobePanel");
    auto& wardrobe = Add<AxeWardrobe>(Make("Wardrobe"));
    Bind(wardrobePanel, wardrobe, &AxeWardrobe::OnButtonPressKey);
    // Opened by hand, since no zone in this test would show it.
    wardrobePanel.SetActive(true);
    Frame();
    PressNow(wardrobePanel);
    ASSERT_TRUE(TakeKey::Key);
    Enter(player, *key.zone);
    EXPECT_TRUE(Holding(key));
    EXPECT_FALSE(key.canvas->ActiveSelf());
    EXPECT_TRUE(EventsOf(*key.sound, SoundEvent::OneShot).empty());
}

// Both keys share one static flag. They are built before the first press because creating the
// second one later would clear the flag again.
TEST_F(PickupTest, SecondKeyOfTheClassIsTakenAtSightOnceTheFirstIsHeld) {
    Pickup first = Key(1);
    Pickup second = Key(2);
    Frame();
    Enter(player, *first.zone);
    PressNow(*first.canvas);
    Frame();
    Enter(player, *second.zone);
    EXPECT_TRUE(Holding(second));
    EXPECT_FALSE(second.canvas->ActiveSelf());
}

TEST_F(PickupTest, OtherBodiesInTheZoneShowNothingAndTakeNothing) {
    Pickup key = Key();
    GameObject& crate = MakeBody("Crate");
    Frame();
    // With the flag already set, a swap would follow at once if the zone accepted the crate, so
    // only the check on who entered can keep the key lying.
    TakeKey::Key = true;
    Enter(crate, *key.zone);
    Frames(2);
    EXPECT_FALSE(key.canvas->ActiveSelf());
    EXPECT_TRUE(Lying(key));
}

// Each pickup clears its own flag or count at creation and nothing else; the
// ones that sound through their source's own volume set it.
struct CreationCase {
    const char* name;
    // Adds the script under test to the object and connects the sound source to it.
    std::function<void(GameObject&, SoundSource&)> add;
    // Key, eye-door key, book, axe, hammer, shelf item, after creation.
    std::vector<bool> held;
    // Two separate counters, TakeEye::Eye and TakeEyeHand::Eye. Both start at 3 in the test, so 0
    // means cleared and 3 untouched.
    int eyes, eyesForHand;
    // 1 where the script leaves the source alone, 2 where it sets the volume.
    float volume;
};

void PrintTo(const CreationCase& c, std::ostream* os) {
    *os << c.name;
}

// Fits scripts whose PickSound is a source. TakeBook holds a clip under that name, so its row uses
// a lambda that assigns Sound instead.
template <class S>
void AddWithSound(GameObject& o, SoundSource& sound) {
    o.Add<S>().PickSound = sound;
}

class CreationTest : public PuzzleTest, public ::testing::WithParamInterface<CreationCase> {};

// Sets all flags and counts first, so whatever a script clears stands out. For TakeAxe only the
// fourth flag turns false and the volume becomes 2; for TakeEye all six flags stay true and only
// the first count drops to 0.
TEST_P(CreationTest, ClearsOnlyItsOwnFlag) {
    const CreationCase& c = GetParam();
    TakeKey::Key = TakeKeyEye::Key = TakeBook::Key = true;
    TakeAxe::Axe = TakeHammer::Hammer = UnlockLevel3Shared::Cheie = true;
    TakeEye::Eye = TakeEyeHand::Eye = 3;
    SoundSource& sound = MakeSound("PickSound");
    c.add(MakeZone("Pickup", Spot(1)), sound);
    Frame();
    // The outer parentheses keep the macro from splitting its arguments at the commas inside the
    // braces.
    EXPECT_EQ((std::vector<bool>{TakeKey::Key, TakeKeyEye::Key, TakeBook::Key, TakeAxe::Axe,
                                 TakeHammer::Hammer, UnlockLevel3Shared::Cheie}),
              c.held);
    EXPECT_EQ(TakeEye::Eye, c.eyes);
    EXPECT_EQ(TakeEyeHand::Eye, c.eyesForHand);
    EXPECT_FLOAT_EQ(sound.Volume(), c.volume);
}

INSTANTIATE_TEST_SUITE_P(
    Pickups, CreationTest,
    ::testing::Values(
        CreationCase{
            "TakeKey", AddWithSound<TakeKey>, {false, true, true, true, true, true}, 3, 3, 1},
        CreationCase{
            "TakeKeyEye", AddWithSound<TakeKeyEye>, {true, false, true, true, true, true}, 3, 3, 1},
        // The book leaves the shelf item alone: only UnlockLevel3 and BookshelfOpen drop it.
        CreationCase{"TakeBook",
                     [](GameObject& o, SoundSource& s) { o.Add<TakeBook>().Sound = s; },
                     {true, true, false, true, true, true},
                     3,
                     3,
                     1},
        CreationCase{
            "TakeAxe", AddWithSound<TakeAxe>, {true, true, true, false, true, true}, 3, 3, 2},
        CreationCase{
            "TakeHammer", AddWithSound<TakeHammer>, {true, true, true, true, false, true}, 3, 3, 1},
        CreationCase{
            "TakeEye", AddWithSound<TakeEye>, {true, true, true, true, true, true}, 0, 3, 2},
        CreationCase{"TakeEyeHand",
                     AddWithSound<TakeEyeHand>,
                     {true, true, true, true, true, true},
                     3,
                     0,
                     2}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace gloam::testing
