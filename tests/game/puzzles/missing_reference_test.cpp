// A reference left unset stops only the handler that uses it, at that
// point, with one warning naming the script and the field; the next handler
// on the same button and the next events run normally.
#include <gmock/gmock.h>

#include <functional>
#include <map>
#include <memory>

#include "game/puzzles/button_only.h"
#include "game/puzzles/carpet.h"
#include "game/puzzles/chests.h"
#include "game/puzzles/containers.h"
#include "game/puzzles/doors.h"
#include "game/puzzles/eye_pickups.h"
#include "game/puzzles/pickups.h"
#include "puzzle_fixture.h"

namespace gloam::testing {
namespace {

using namespace game;

// One script under test: its zone and panel, a way to unset a field by
// name, and its press's effects in the order the press makes them.
struct Rig {
    // The press may destroy the zone and the panel, so the test body uses these two pointers only
    // before it. Afterwards it looks at the scene through effects().
    GameObject* zone = nullptr;
    GameObject* panel = nullptr;
    // A name that matches no field is ignored, which is how "" leaves the script complete. A
    // misspelt name in a row that expects a warning fails, because no warning comes.
    std::function<void(const std::string&)> unset;
    // The order of the entries is part of the test: a stop after k effects must read as k times
    // true and then only false. When a handler's steps are reordered, this list and the counts in
    // the table must follow.
    std::function<std::vector<bool>()> effects;
    // Runs after the first frame, to set state that a start-up reset would otherwise wipe. The
    // empty default lets the test call it unconditionally, since calling an empty std::function
    // throws.
    std::function<void()> afterCreation = [] {};
};

// For example, {"OpenDoorBack", "Col", 4, true} means that the hand is hidden, the clip started,
// Open set and the key used up, while the collider and the sound are untouched and one warning is
// logged.
struct Row {
    const char* script;
    const char* field;  // "" leaves every field set
    int effectsDone;    // how many effects come before the stop
    bool warns;
};

// GoogleTest finds this overload by argument lookup and prints a failing row as script and field
// instead of raw bytes.
void PrintTo(const Row& r, std::ostream* os) {
    *os << r.script << "." << r.field;
}

class MissingReferenceTest : public PuzzleTest, public ::testing::WithParamInterface<Row> {
protected:
    // Each builder below returns a fully wired script and leaves the unsetting to the test body.
    // Objects that outlive the press are captured as plain references, and objects it may destroy
    // as Refs that can be asked whether they are alive.
    Rig BackDoor() {
        Rig r;
        r.zone = &MakeZone("Door", Spot(1));
        auto& d = Add<OpenDoorBack>(*r.zone);
        r.panel = &MakePanel("DoorPanel");
        GameObject& hand = MakeItem("HandKey");
        ClipPlayer& clip = MakeClips("DoorModel", {"Scene"});
        GameObject& col = MakeBlocker("DoorCol", Spot(1) + Vec3{0, 0, 3});
        SoundSource& sound = MakeSound("DoorSound");
        d.CanvasKey = MakeAnimator("DoorMessage"), d.Canvas = *r.panel, d.Hand = hand;
        d.Door = clip, d.Col = col, d.DoorSound = sound;
        // The inherited method has the type of a LockedDoor member pointer even when written
        // through OpenDoorBack, so the template argument is given explicitly instead of being
        // deduced from d.
        Bind<LockedDoor>(*r.panel, d, &OpenDoorBack::OnButtonPress);
        // Puts the door on its opening path without a TakeKey script in the scene.
        r.afterCreation = [] { TakeKey::Key = true; };
        // d is itself a reference, so capturing it by reference reaches the script in the scene
        // and stays valid after this function returns. The same holds for hand, clip, col and
        // sound below.
        r.unset = [&d](const std::string& f) {
            if (f == "CanvasKey") d.CanvasKey = {};
            if (f == "Hand") d.Hand = {};
            if (f == "Door") d.Door = {};
            if (f == "Col") d.Col = {};
            if (f == "DoorSound") d.DoorSound = {};
        };
        r.effects = [&hand, &clip, &col, &sound, &d] {
            return std::vector<bool>{!hand.ActiveSelf(),
                                     clip.StartCount("Scene") == 1,
                                     d.Open,
                                     !TakeKey::Key,
                                     !col.FindPtr<BoxCollider>()->Enabled(),
                                     sound.CountOf(SoundEvent::Play) == 1};
        };
        return r;
    }
    Rig Drawer() {
        Rig r;
        r.zone = &MakeZone("Drawer", Spot(1));
        auto& s = Add<ItemFull>(*r.zone);
        GameObject& open = MakePanel("OpenPanel");
        r.panel = &MakePanel("TakePanel");
        GameObject& handKey = MakeItem("HandKey", false);
        // The press destroys these four, so plain references would dangle by the time the effects
        // are read.
        Ref<GameObject> key = MakeItem("KeyInside"), openRef = open, take = *r.panel,
                        zone = *r.zone;
        SoundSource& sound = MakeSound("DrawerSound");
        GameObject& hint = MakeHint("DrawerHint");
        s.Item = MakeClips("DrawerModel", {"Scene"}), s.Canvas = open, s.KeyCanvas = *r.panel;
        s.HandKey = handKey, s.Key = key, s.DoorSound = sound, s.KeySound = MakeSoundClip("Key");
        s.Hint = hint;
        // With isOpen set, entering the zone shows the take panel, which is the one under test.
        // The open panel is needed only because the press destroys it too.
        r.afterCreation = [&s] { s.isOpen = true; };  // enter straight to the take panel
        Bind(*r.panel, s, &ItemFull::OnButtonTake);
        // The drawer's script is gone after the press; remember what was unset.
        auto keyUnset = std::make_shared<bool>(false);
        r.unset = [&s, keyUnset](const std::string& f) {
            if (f == "HandKey") s.HandKey = {};
            // With the field unset, the KeyInside object survives the press and the second effect
            // would read false. The marker counts that step as done, so this row can still expect
            // all seven.
            if (f == "Key") s.Key = {}, *keyUnset = true;
            if (f == "DoorSound") s.DoorSound = {};
            if (f == "KeySound") s.KeySound = {};
            if (f == "Hint") s.Hint = {};
        };
        // The Refs and the shared marker are locals and must be copied in. The marker is a shared
        // pointer so that this lambda sees what unset wrote.
        r.effects = [=, &handKey, &sound, &hint] {
            return std::vector<bool>{handKey.ActiveSelf(), !key.IsAlive() || *keyUnset,
                                     !openRef.IsAlive(),   !take.IsAlive(),
                                     !zone.IsAlive(),      sound.CountOf(SoundEvent::OneShot) == 1,
                                     !MeshOn(hint)};
        };
        return r;
    }
    Rig Rug() {
        Rig r;
        r.zone = &MakeZone("Carpet", Spot(1));
        auto& s = Add<Carpet>(*r.zone);
        r.panel = &MakePanel("CarpetPanel");
        Ref<GameObject> panel = *r.panel;
        ClipPlayer& anim = MakeClips("CarpetModel", {"Scene"});
        SoundSource& sound = MakeSound("CarpetSound");
        GameObject& hint = MakeHint("CarpetHint");
        GameObject& key = MakeItem("KeyUnder", false);
        s.CarpetAnim = anim, s.Canvas = *r.panel, s.Key = key, s.Sound = sound, s.Hint = hint;
        Bind(*r.panel, s, &Carpet::OnButtonPress);
        // Tracks the script and not its object, because the last effect of the press is that the
        // script itself is gone.
        Ref<Carpet> script = s;
        r.unset = [&s](const std::string& f) {
            if (f == "CarpetAnim") s.CarpetAnim = {};
            if (f == "Canvas") s.Canvas = {};
            if (f == "Key") s.Key = {};
            if (f == "Sound") s.Sound = {};
            if (f == "Hint") s.Hint = {};
        };
        r.effects = [=, &anim, &sound, &hint, &key] {
            // Either a destroyed or a hidden panel counts. IsAlive() is asked first, so a
            // destroyed panel is never dereferenced.
            return std::vector<bool>{!panel.IsAlive() || !panel->ActiveSelf(),
                                     sound.CountOf(SoundEvent::Play) == 1,
                                     anim.StartCount("Scene") == 1,
                                     !MeshOn(hint),
                                     key.ActiveSelf(),
                                     !script.IsAlive()};
        };
        return r;
    }
    Rig Empty() {
        Rig r;
        r.zone = &MakeZone("Cupboard", Spot(1));
        auto& s = Add<ItemEmpty>(*r.zone);
        r.panel = &MakePanel("CupboardPanel");
        SoundSource& sound = MakeSound("CupboardSound");
        // A local array, so the effects lambda copies it by value. Capturing it by reference would
        // leave pointers into a finished function.
        GameObject* hints[3] = {&MakeHint("H0"), &MakeHint("H1"), &MakeHint("H2")};
        s.Item = MakeClips("CupboardModel", {"Scene"}), s.Canvas = *r.panel, s.DoorSound = sound;
        for (GameObject* h : hints) s.hint.push_back(*h);
        Bind(*r.panel, s, &ItemEmpty::OnButtonPress);
        r.unset = [&s](const std::string& f) {
            // Empties the middle entry but keeps the list three long. The handler plays the sound,
            // hides H0 and stops at entry 1, which gives two effects and leaves H2 visible.
            if (f == "hint") s.hint[1] = {};
        };
        r.effects = [=, &sound] {
            return std::vector<bool>{sound.CountOf(SoundEvent::Play) == 1, !MeshOn(*hints[0]),
                                     !MeshOn(*hints[1]) || !hints[1]->FindPtr<MeshDrawer>(),
                                     !MeshOn(*hints[2])};
        };
        return r;
    }
    // The three pickups that sound on the press: the key sounds before it
    // sets its flag, the eye-door key and the book set theirs first.
    Rig KeyPickup() {
        Rig r;
        r.zone = &MakeZone("Key", Spot(1));
        auto& s = Add<TakeKey>(*r.zone);
        r.panel = &MakePanel("KeyPanel");
        SoundSource& sound = MakeSound("KeySound");
        s.canvas = *r.panel, s.Hand = MakeItem("HandKey", false), s.cheie = MakeItem("KeyLying");
        s.KeyBook = MakeAnimator("KeyMessage"), s.PickSound = sound;
        s.KeySound = MakeSoundClip("KeyClip");
        Bind(*r.panel, s, &TakeKey::OnButtonPress);
        r.unset = [&s](const std::string& f) {
            if (f == "KeyBook") s.KeyBook = {};
            if (f == "PickSound") s.PickSound = {};
            if (f == "KeySound") s.KeySound = {};
        };
        // The one-shot needs both the source and the clip, so unsetting either PickSound or
        // KeySound leaves zero effects and the key not taken.
        r.effects = [&sound] {
            return std::vector<bool>{sound.CountOf(SoundEvent::OneShot) == 1, TakeKey::Key};
        };
        return r;
    }
    Rig EyeKeyPickup() {
        Rig r;
        r.zone = &MakeZone("KeyEye", Spot(1));
        auto& s = Add<TakeKeyEye>(*r.zone);
        r.panel = &MakePanel("KeyEyePanel");
        SoundSource& sound = MakeSound("KeyEyeSound");
        s.canvas = *r.panel, s.Hand = MakeItem("HandKey", false), s.cheie = MakeItem("KeyLying");
        s.Keys = MakeAnimator("KeyMessage"), s.HandEye = MakeItem("HandEye", false);
        s.PickSound = sound, s.KeySound = MakeSoundClip("KeyClip");
        Bind(*r.panel, s, &TakeKeyEye::OnButtonPress);
        r.unset = [&s](const std::string& f) {
            if (f == "Keys") s.Keys = {};
            if (f == "PickSound") s.PickSound = {};
        };
        // Reversed against KeyPickup: without a source the flag is already set, so one effect is
        // done and the key counts as taken.
        r.effects = [&sound] {
            return std::vector<bool>{TakeKeyEye::Key, sound.CountOf(SoundEvent::OneShot) == 1};
        };
        return r;
    }
    Rig BookPickup() {
        Rig r;
        r.zone = &MakeZone("Book", Spot(1));
        auto& s = Add<TakeBook>(*r.zone);
        r.panel = &MakePanel("BookPanel");
        SoundSource& sound = MakeSound("BookSound");
        s.canvas = *r.panel, s.Hand = MakeItem("HandBook", false), s.cheie = MakeItem("BookLying");
        s.KeyBook = MakeAnimator("BookMessage"), s.Sound = sound;
        s.PickSound = MakeSoundClip("BookClip");
        Bind(*r.panel, s, &TakeBook::OnButtonPress);
        r.unset = [&s](const std::string& f) {
            if (f == "Sound") s.Sound = {};
        };
        r.effects = [&sound] {
            // Both flags come before the sound, so a missing source leaves two effects done.
            return std::vector<bool>{TakeBook::Key, UnlockLevel3Shared::Cheie,
                                     sound.CountOf(SoundEvent::OneShot) == 1};
        };
        return r;
    }
    Rig Eye() {
        Rig r;
        r.zone = &MakeZone("Eye", Spot(1));
        auto& s = Add<TakeEye>(*r.zone);
        r.panel = &MakePanel("EyePanel");
        Ref<GameObject> panel = *r.panel, zone = *r.zone;
        SoundSource& sound = MakeSound("EyeSound");
        s.canvas = *r.panel, s.Hand = MakeItem("Eye1", false), s.Hand2 = MakeItem("Eye2", false);
        s.Hand3 = MakeItem("Eye3", false), s.Hand4 = MakeItem("Eye4", false), s.PickSound = sound;
        Bind(*r.panel, s, &TakeEye::OnButtonPress);
        r.unset = [&s](const std::string& f) {
            if (f == "PickSound") s.PickSound = {};
        };
        r.effects = [=, &sound] {
            // The panel is only hidden, so it can be read without asking whether it is alive. The
            // zone is destroyed and needs the check.
            return std::vector<bool>{TakeEye::Eye == 1, !panel->ActiveSelf(), !zone.IsAlive(),
                                     sound.CountOf(SoundEvent::Play) == 1};
        };
        return r;
    }
    Rig BookDoor() {
        Rig r;
        r.zone = &MakeZone("Usa", Spot(1));
        auto& s = Add<Usa>(*r.zone);
        r.panel = &MakePanel("UsaPanel");
        GameObject& hand = MakeItem("HandBook");
        ClipPlayer& clip = MakeClips("UsaModel", {"Scene"});
        GameObject& usa2 = MakeBlocker("Usa2", Spot(1) + Vec3{0, 0, 3});
        SoundSource& sound = MakeSound("UsaSound");
        s.usa = clip, s.HandKey = hand, s.cheie = MakeAnimator("UsaMessage"), s.canvas = *r.panel;
        s.Usa2 = usa2, s.DoorSound = sound;
        Bind(*r.panel, s, &Usa::OnButtonDoorPress);
        // Stands for having taken the book, with no TakeBook in the scene.
        r.afterCreation = [] { UnlockLevel3Shared::Cheie = true; };
        r.unset = [&s](const std::string& f) {
            if (f == "usa") s.usa = {};
            if (f == "HandKey") s.HandKey = {};
            if (f == "cheie") s.cheie = {};
            if (f == "Usa2") s.Usa2 = {};
            if (f == "DoorSound") s.DoorSound = {};
        };
        r.effects = [&clip, &hand, &s, &usa2, &sound] {
            // The clip starts before the hand is touched, so a missing HandKey leaves the model
            // opening while Open stays false and the collider still blocks.
            return std::vector<bool>{clip.StartCount("Scene") == 1, !hand.ActiveSelf(), s.Open,
                                     !usa2.FindPtr<BoxCollider>()->Enabled(),
                                     sound.CountOf(SoundEvent::Play) == 1};
        };
        return r;
    }
    // The chest lives on the object of the ChestEmpty whose zone and panel it uses.
    Rig EmptyChest() {
        Rig r;
        r.zone = &MakeZone("Chest", Spot(1));
        auto& empty = Add<ChestEmpty>(*r.zone);
        auto& s = Add<Chest>(*r.zone);
        r.panel = &MakePanel("ChestPanel");
        Ref<GameObject> panel = *r.panel, zone = *r.zone;
        // Both chests start the clip "AOpen", where the other models here use "Scene", so the
        // player must be made with that name.
        ClipPlayer& lid = MakeClips("ChestLid", {"AOpen"});
        SoundSource& sound = MakeSound("ChestSound");
        // Only the ChestEmpty gets the panel. The Chest works through it, so both scripts must sit
        // on the same object.
        empty.Canvas = *r.panel, s.Cufar = lid, s.ChestSound = sound;
        Bind(*r.panel, s, &Chest::CufarButtonPressed);
        r.unset = [&s](const std::string& f) {
            if (f == "Cufar") s.Cufar = {};
            if (f == "ChestSound") s.ChestSound = {};
        };
        r.effects = [=, &lid, &sound] {
            // The panel and the zone go before the sound, so a missing ChestSound still gives
            // three effects.
            return std::vector<bool>{lid.StartCount("AOpen") == 1, !panel.IsAlive(),
                                     !zone.IsAlive(), sound.CountOf(SoundEvent::Play) == 1};
        };
        return r;
    }
    // The key chest has no zone: its button sits on a panel shown by another script.
    Rig KeyChest() {
        Rig r;
        // No script sits on this zone. It exists only because the shared test body enters a zone
        // for every rig.
        r.zone = &MakeZone("ChestRoom", Spot(1));
        auto& s = Add<ChestFull>(Make("KeyChest"));
        r.panel = &MakePanel("ClosedChestPanel");
        // Shown by hand, since entering the zone shows nothing and the test asserts an active
        // panel before it presses.
        r.panel->SetActive(true);
        ClipPlayer& lid = MakeClips("ChestLid", {"AOpen"});
        SoundSource& sound = MakeSound("ChestSound");
        GameObject& hint = MakeHint("ChestHint");
        s.Cufar = lid, s.ChestSound = sound, s.Hint = hint;
        Bind(*r.panel, s, &ChestFull::CufarButtonPressed);
        r.unset = [&s](const std::string& f) {
            if (f == "Cufar") s.Cufar = {};
            if (f == "ChestSound") s.ChestSound = {};
            if (f == "Hint") s.Hint = {};
        };
        r.effects = [&lid, &sound, &hint] {
            // Open belongs to the class and not to one chest, so it must start each row at
            // something other than 1, or the row that stops at Cufar would see an effect too many.
            return std::vector<bool>{lid.StartCount("AOpen") == 1, ChestFull::Open == 1,
                                     sound.CountOf(SoundEvent::Play) == 1, !MeshOn(hint)};
        };
        return r;
    }
};

// Builds one rig, lets it start complete, unsets one field, then enters the zone and presses once.
// After that it compares the effects, the warnings and the second handler with the row.
TEST_P(MissingReferenceTest, StopsOnlyThatHandlerAtThatPointWithOneWarning) {
    const Row& row = GetParam();
    std::string script = row.script;
    // The map holds functions, not rigs, so only the script under test is built and the others add
    // nothing to the scene. A script name without an entry makes at() throw, which fails the row.
    const std::map<std::string, std::function<Rig()>> rigs = {
        {"OpenDoorBack", [this] { return BackDoor(); }},
        {"ItemFull", [this] { return Drawer(); }},
        {"Carpet", [this] { return Rug(); }},
        {"ItemEmpty", [this] { return Empty(); }},
        {"TakeKey", [this] { return KeyPickup(); }},
        {"TakeKeyEye", [this] { return EyeKeyPickup(); }},
        {"TakeBook", [this] { return BookPickup(); }},
        {"TakeEye", [this] { return Eye(); }},
        {"Usa", [this] { return BookDoor(); }},
        {"Chest", [this] { return EmptyChest(); }},
        {"ChestFull", [this] { return KeyChest(); }},
    };
    Rig rig = rigs.at(script)();
    // A second handler on the same button, after the one under test.
    auto& command = Add<Command>(Make("Command"));
    Animator& text = MakeAnimator("SomeText");
    command.SomeText = text;
    Bind(*rig.panel, command, &Command::OnButtonPress);
    // Start-up runs with every field set. Unsetting comes afterwards, so a warning can only stem
    // from the zone entry, the press or a later frame.
    Frame();
    rig.afterCreation();
    rig.unset(row.field);
    Enter(player, *rig.zone);
    ASSERT_TRUE(rig.panel->ActiveSelf());
    PressNow(*rig.panel);

    std::vector<bool> effects = rig.effects();
    // Checks both directions: an effect missing before the stop fails, and so does one that
    // happens after it. For Carpet without Hint, the first three must be true and the last three
    // false.
    for (size_t i = 0; i < effects.size(); ++i)
        EXPECT_EQ(effects[i], int(i) < row.effectsDone) << "effect " << i;
    EXPECT_EQ(Warnings(), row.warns ? 1 : 0);
    if (row.warns) {
        // The total is also 1, so the script name and the field name must appear in the same
        // warning.
        EXPECT_EQ(Warnings(script + " on "), 1);
        EXPECT_EQ(Warnings("field '" + std::string(row.field) + "'"), 1);
    }
    EXPECT_EQ(text.TriggerCount("Book"), 1);  // the next handler ran

    // The next zone moments run normally and add no warning.
    Frames(3);
    EXPECT_EQ(Warnings(), row.warns ? 1 : 0);
}

// A row with a field name but no warning marks a field that the successful press can do without,
// such as the messages shown on refusal. When a handler gains or loses a step, the counts behind
// that step change too.
INSTANTIATE_TEST_SUITE_P(
    Fields, MissingReferenceTest,
    ::testing::Values(Row{"OpenDoorBack", "", 6, false},
                      Row{"OpenDoorBack", "CanvasKey", 6, false},  // only the refusal uses it
                      Row{"OpenDoorBack", "Hand", 0, true}, Row{"OpenDoorBack", "Door", 1, true},
                      Row{"OpenDoorBack", "Col", 4, true},
                      Row{"OpenDoorBack", "DoorSound", 5, true}, Row{"ItemFull", "", 7, false},
                      Row{"ItemFull", "Key", 7, false},  // destroying nothing does nothing
                      Row{"ItemFull", "HandKey", 0, true}, Row{"ItemFull", "DoorSound", 5, true},
                      Row{"ItemFull", "KeySound", 5, true}, Row{"ItemFull", "Hint", 6, true},
                      Row{"Carpet", "", 6, false}, Row{"Carpet", "Sound", 1, true},
                      Row{"Carpet", "CarpetAnim", 2, true}, Row{"Carpet", "Hint", 3, true},
                      Row{"Carpet", "Key", 4, true}, Row{"ItemEmpty", "hint", 2, true},
                      // The key sounds before it sets its flag; the others set theirs first.
                      Row{"TakeKey", "", 2, false}, Row{"TakeKey", "KeyBook", 2, false},
                      Row{"TakeKey", "PickSound", 0, true}, Row{"TakeKey", "KeySound", 0, true},
                      Row{"TakeKeyEye", "", 2, false}, Row{"TakeKeyEye", "Keys", 2, false},
                      Row{"TakeKeyEye", "PickSound", 1, true}, Row{"TakeBook", "Sound", 2, true},
                      Row{"TakeEye", "", 4, false}, Row{"TakeEye", "PickSound", 3, true},
                      Row{"Usa", "", 5, false}, Row{"Usa", "cheie", 5, false},
                      Row{"Usa", "usa", 0, true}, Row{"Usa", "HandKey", 1, true},
                      Row{"Usa", "Usa2", 3, true}, Row{"Usa", "DoorSound", 4, true},
                      Row{"Chest", "", 4, false}, Row{"Chest", "Cufar", 0, true},
                      Row{"Chest", "ChestSound", 3, true}, Row{"ChestFull", "", 4, false},
                      Row{"ChestFull", "Cufar", 0, true}, Row{"ChestFull", "ChestSound", 2, true},
                      Row{"ChestFull", "Hint", 3, true}),
    [](const auto& info) {
        // GoogleTest needs unique names made of letters, digits and underscores, so each pair of
        // script and field may appear once. An empty field becomes "AllSet", as in
        // "TakeKey_AllSet".
        return std::string(info.param.script) + "_" +
               (*info.param.field ? info.param.field : "AllSet");
    });

}  // namespace
}  // namespace gloam::testing
