// The zone variants with small scripts built on the shared helpers: tag
// checks, any-collider exits, re-evaluation at each stay, enter-only panels
// staying hidden until re-entry, two colliders inside, a destroyed panel.
#include "game/state/zones.h"
#include "platform/registry.h"
#include "support/world_fixture.h"

namespace gloam::testing {
namespace {

namespace zones = game::zones;

// The panel is decided again at each stay, so a hide caused by another collider's exit lasts only
// until the player's next stay. The exit itself checks no tag.
struct StayPanel : Script {  // A
    Ref<GameObject> canvas;
    void OnZoneStay(Collider& o) override { zones::ShowForPlayer(o, canvas); }
    void OnZoneExit(Collider&) override { zones::Hide(canvas); }
};
// Only an entry shows the panel, so once it is hidden it stays so while the player merely remains
// inside.
struct EnterPanel : Script {  // B
    Ref<GameObject> canvas;
    void OnZoneEnter(Collider& o) override { zones::ShowForPlayer(o, canvas); }
    void OnZoneExit(Collider&) override { zones::Hide(canvas); }
};
// The flag belongs to the class, so one use hides the panels of all its zones. It also outlives a
// test, which is why the tests set it before they start.
struct UsedPanel : Script {  // C
    static inline bool isPressed = false;
    Ref<GameObject> canvas;
    void OnZoneStay(Collider&) override { zones::UsedFlagStay(isPressed, canvas); }
    void OnZoneExit(Collider&) override { zones::Hide(canvas); }
};
// Here the flag belongs to the instance, so opening one door leaves the panels of others alone.
struct DoorPanel : Script {  // D
    bool Open = false;
    Ref<GameObject> Canvas;
    void OnZoneStay(Collider& o) override { zones::DoorStay(Open, o, Canvas); }
    void OnZoneExit(Collider&) override { zones::Hide(Canvas); }
};
struct PickupPanel : Script {  // E
    static inline bool Key = false;
    Ref<GameObject> canvas, Hand, cheie;
    void OnZoneStay(Collider& o) override {
        // The script only names the objects to swap; PickupStay decides when, at a stay that finds
        // Key set. Setting Key alone changes nothing on screen.
        zones::PickupStay(o, Key, canvas, [this] {
            Hand->SetActive(true);
            cheie->SetActive(false);
            canvas->SetActive(false);
        });
    }
    void OnZoneExit(Collider&) override { zones::Hide(canvas); }
};
// The state picks the panel at entry only, so a change made while the player is inside shows at
// the next entry. The exit hides both, since either may be up.
struct TwoPanels : Script {  // G
    bool isOpen = false;
    Ref<GameObject> Canvas, KeyCanvas;
    void OnZoneEnter(Collider& o) override { zones::TwoPanelEnter(o, isOpen, Canvas, KeyCanvas); }
    void OnZoneExit(Collider&) override {
        zones::Hide(Canvas);
        zones::Hide(KeyCanvas);
    }
};
// Has no exit handler, so the panels keep whatever the last stay gave them.
struct ChestPanels : Script {  // H
    static inline int Open = 0;
    static inline bool Cheie = false;
    Ref<GameObject> canvas, canvaskey;
    void OnZoneStay(Collider&) override { zones::ChestStateStay(Open, Cheie, canvas, canvaskey); }
};
// A latch: the player's entry sets it and nothing here clears it.
struct TriggerOnly : Script {  // I
    bool trigger = false;
    void OnZoneEnter(Collider& o) override {
        if (zones::PlayerEntered(o)) trigger = true;
    }
};

// Registers the field under the name that the destroyed-panel test expects to read in the warning.
GLOAM_SCRIPT(StayPanel) {
    c.Field("canvas", &StayPanel::canvas);
}

// The objects are member initialisers, so they exist before the constructor body puts the zone on
// its object. Each test then adds the script it needs to that same zone.
class ZoneVariantTest : public WorldTest {
protected:
    GameObject& zone = Make("Zone");
    GameObject& panel = MakePanel("Panel");
    GameObject& player = MakePlayer();
    GameObject& crate = MakeBody("Crate");
    ZoneVariantTest() { AddZone(zone, {1, 1, 1}); }
    // Within the fixture and its tests the name Script means this helper and hides the platform's
    // base class, so scripts are declared outside at namespace level.
    template <class T>
    T& Script() {
        return Add<T>(zone);
    }
    bool Shown() const { return panel.ActiveSelf(); }
};

TEST_F(ZoneVariantTest, TaggedStayShowsForThePlayerOnlyAndAnyExitHides) {
    Script<StayPanel>().canvas = &panel;
    Enter(crate, zone);
    EXPECT_FALSE(Shown());
    Enter(player, zone);
    EXPECT_TRUE(Shown());
    Leave(player);
    EXPECT_FALSE(Shown());
}

// Sees the panel right after the exit moments of the script before it.
struct ExitProbe : Script {
    Ref<GameObject> panel;
    std::vector<bool> shownAtExit;
    void OnZoneExit(Collider&) override { shownAtExit.push_back(panel->ActiveSelf()); }
};

TEST_F(ZoneVariantTest, AnyColliderLeavingHidesAStayPanelAndThePlayersStayShowsItAgain) {
    Script<StayPanel>().canvas = &panel;
    // Added after StayPanel so that its exit handler runs second and sees the panel already
    // hidden.
    auto& probe = Script<ExitProbe>();
    probe.panel = &panel;
    Enter(player, zone);
    crate.SetPosition(zone.Position());
    Frame();
    crate.SetPosition(kFarAway);
    // Exits come before stays in a step: hidden by the crate's exit, then
    // shown again by the player's stay in the same step.
    Frame();
    // The final state alone would not reveal the brief hide, as the panel ends up shown again. One
    // recorded false proves both that there was a single exit and that it hid the panel.
    EXPECT_EQ(probe.shownAtExit, std::vector<bool>{false});
    EXPECT_TRUE(Shown());
}

TEST_F(ZoneVariantTest, EnterPanelHiddenInsideStaysHiddenUntilReentry) {
    Script<EnterPanel>().canvas = &panel;
    Enter(player, zone);
    EXPECT_TRUE(Shown());
    Enter(crate, zone);
    // The crate's exit hides the panel although the player has not moved.
    Leave(crate);
    EXPECT_FALSE(Shown());
    Frames(3);
    EXPECT_FALSE(Shown());  // the player is still inside, but only entry shows it
    Leave(player);
    Enter(player, zone);
    EXPECT_TRUE(Shown());
}

TEST_F(ZoneVariantTest, UsedFlagShowsForAnyColliderAndHidesOnceUsed) {
    UsedPanel::isPressed = false;
    Script<UsedPanel>().canvas = &panel;
    Enter(crate, zone);
    EXPECT_TRUE(Shown());  // no tag check
    UsedPanel::isPressed = true;
    Frame();
    EXPECT_FALSE(Shown());  // re-evaluated at the next stay
}

TEST_F(ZoneVariantTest, DoorHidesOnceOpenWhateverTheCollider) {
    auto& d = Script<DoorPanel>();
    d.Canvas = &panel;
    // The crate leaves the panel hidden while the door is closed, so showing needs the player;
    // hiding, tested below, depends on Open alone.
    Enter(crate, zone);
    EXPECT_FALSE(Shown());
    Enter(player, zone);
    EXPECT_TRUE(Shown());
    d.Open = true;
    Frame();
    EXPECT_FALSE(Shown());
}

TEST_F(ZoneVariantTest, PickupDisplayRunsAtTheStayAfterTheFlagIsSet) {
    PickupPanel::Key = false;
    auto& p = Script<PickupPanel>();
    GameObject& hand = MakeInactive("Hand");
    GameObject& item = Make("Item");
    p.canvas = &panel;
    p.Hand = &hand;
    p.cheie = &item;
    Enter(player, zone);
    EXPECT_TRUE(Shown());
    // Set directly, as a press would leave it; the hand, item and panel change only in the frame
    // that follows.
    PickupPanel::Key = true;
    Frame();
    EXPECT_FALSE(Shown());
    EXPECT_TRUE(hand.ActiveSelf());
    EXPECT_FALSE(item.ActiveSelf());
}

TEST_F(ZoneVariantTest, TwoPanelsFollowTheOpenState) {
    auto& t = Script<TwoPanels>();
    GameObject& keyPanel = MakePanel("KeyPanel");
    t.Canvas = &panel;
    t.KeyCanvas = &keyPanel;
    Enter(player, zone);
    EXPECT_TRUE(Shown());
    EXPECT_FALSE(keyPanel.ActiveSelf());
    // Changed while the player is inside, so the test must leave and enter again before the key
    // panel can appear.
    t.isOpen = true;
    Leave(player);
    EXPECT_FALSE(Shown());
    Enter(player, zone);
    EXPECT_FALSE(Shown());
    EXPECT_TRUE(keyPanel.ActiveSelf());
}

TEST_F(ZoneVariantTest, ChestStateChoosesThePanel) {
    struct Case {
        int open;
        bool cheie;
        bool canvasBefore, keyBefore;
        bool canvas, key;
    };
    // The panels' starting states are mostly the reverse of the expected ones, so a handler that
    // did nothing would fail. With open 1 and no key, the chest panel goes from shown to hidden
    // and the key panel from hidden to shown.
    const Case cases[] = {
        {0, false, false, true, true, false},  // closed: the chest panel
        {1, false, true, false, false, true},  // open, key inside: the key panel
        {1, true, true, true, true, false},    // key already held: key panel hidden only
        {2, false, true, true, true, true},    // taken: nothing changes
    };
    auto& h = Script<ChestPanels>();
    GameObject& keyPanel = MakePanel("KeyPanel");
    h.canvas = &panel;
    h.canvaskey = &keyPanel;
    // One entry serves all cases: the crate remains inside, and each later frame brings the stay
    // that applies that row. There is no tag check, so a crate will do.
    Enter(crate, zone);
    for (const Case& c : cases) {
        ChestPanels::Open = c.open;
        ChestPanels::Cheie = c.cheie;
        // The panels are set after the state and before the frame, so what is read afterwards is
        // the work of that row's stay.
        panel.SetActive(c.canvasBefore);
        keyPanel.SetActive(c.keyBefore);
        Frame();
        EXPECT_EQ(panel.ActiveSelf(), c.canvas) << c.open << c.cheie;
        EXPECT_EQ(keyPanel.ActiveSelf(), c.key) << c.open << c.cheie;
    }
}

TEST_F(ZoneVariantTest, TriggerOnlyNeedsThePlayer) {
    auto& t = Script<TriggerOnly>();
    Enter(crate, zone);
    EXPECT_FALSE(t.trigger);
    Enter(player, zone);
    EXPECT_TRUE(t.trigger);
}

TEST_F(ZoneVariantTest, TwoOverlappingZonesShowTheirOwnPanels) {
    UsedPanel::isPressed = false;
    Script<UsedPanel>().canvas = &panel;
    GameObject& zone2 = Make("Zone2");
    AddZone(zone2, {1, 1, 1});
    GameObject& panel2 = MakePanel("Panel2");
    // A second instance with its own panel but the same static flag. Both zones stand in the same
    // place, so one entry reaches both.
    Add<UsedPanel>(zone2).canvas = &panel2;
    Enter(player, zone);
    EXPECT_TRUE(Shown());
    EXPECT_TRUE(panel2.ActiveSelf());
    UsedPanel::isPressed = true;  // the class-wide flag hides both
    Frame();
    EXPECT_FALSE(Shown());
    EXPECT_FALSE(panel2.ActiveSelf());
}

TEST_F(ZoneVariantTest, DestroyedPanelStopsTheHandlerWithOneWarning) {
    Script<StayPanel>().canvas = &panel;
    // Destroyed before the player enters, so the very first stay already meets the dead reference.
    Destroy(&panel);
    Enter(player, zone);
    // Several more stays meet the same dead field, yet the count below must remain 1.
    Frames(5);
    EXPECT_EQ(Warnings("StayPanel on 'Zone': field 'canvas' refers to a destroyed object"), 1);
}

}  // namespace
}  // namespace gloam::testing
