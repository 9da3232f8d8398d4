// A designer-set reference left unset stops the menu, skin, pause, volume and
// star handlers at that point: the steps before it have happened, none after
// it, and one warning names the script and the field.
#include <functional>
#include <map>
#include <memory>

#include "flow_fixture.h"
#include "game/flow/ads_scripts.h"
#include "game/flow/hand_skins.h"
#include "game/flow/level_flow.h"
#include "game/flow/menu.h"
#include "game/flow/pause_volume.h"
#include "platform/audio.h"
#include "platform/time.h"

namespace gloam::testing {
namespace {

using namespace game;

// One handler under test: what calls it, and its steps' effects in order.
struct Rig {
    // Must match the class name as the warning prints it, because the test searches for this text.
    const char* script;
    std::function<void()> act = [] {};  // after creation; creation handlers need none
    // Run after act. Entry i tells whether step i has taken effect, so the entries must follow the
    // order in which the handler works.
    std::function<std::vector<bool>()> effects;
};

struct Row {
    const char* rig;
    const char* field;  // "" leaves every field set
    // Entries below this number must be true and the rest false. A step that runs after the stop
    // fails the test just like one that is missing.
    int effectsDone;    // steps that ran before the stop
};

// GoogleTest finds this by argument lookup and uses it to print a failing row as, for instance,
// "Skin3.Image2".
void PrintTo(const Row& r, std::ostream* os) {
    *os << r.rig << "." << r.field;
}

// Each rig method builds one script with its references, leaves out the one named by the row, and
// returns how to trigger it and how to read its effects. Rigs start from the opposite of the
// expected result, so a step that did not run shows as false.
class FlowMissingReferenceTest : public FlowTest, public ::testing::WithParamInterface<Row> {
protected:
    // Calls a handler at a handler boundary, as a button would.
    template <class S>
    std::function<void()> Call(S& s, void (S::*handler)()) {
        // The returned function runs after this one has ended, so it holds a reference to the
        // script, which the world keeps, and a copy of the handler pointer.
        return [this, &s, handler] { world().Invoke(&s, [&] { (s.*handler)(); }); };
    }
    // Rigs ask this while they build, so field must be set before Build. The empty name matches no
    // reference and leaves the rig complete.
    bool Unset(const char* name) const { return field == name; }

    // Steps in order: hand animation, transition trigger, load request, sound. Without Wood the
    // load has already been asked for, which gives 3.
    Rig Continue() {  // MENUNEW.OnButtonPress1
        auto& m = Make("Menu").Add<MENUNEW>();
        ClipPlayer& hand = Make("Hand").Add<ClipPlayer>();
        hand.AddClip("Hit", 0.3f);
        Animator& transition = Make("Transition").Add<Animator>();
        SoundSource& wood = Make("Wood").Add<SoundSource>();
        if (!Unset("Hand")) m.Hand = hand;
        if (!Unset("transition")) m.transition = transition;
        if (!Unset("Wood")) m.Wood = wood;
        // The handler loads the stored level. No frame follows the press, so the request can still
        // be read as pending.
        Prefs::SetInt("Level", 4);
        return {"MENUNEW", Call(m, &MENUNEW::OnButtonPress1), [this, &hand, &transition, &wood] {
                    return std::vector<bool>{
                        hand.StartCount("Hit") == 1, transition.TriggerCount("Stop") == 1,
                        world().PendingLoad() == 4, wood.CountOf(SoundEvent::Play) == 1};
                }};
    }
    Rig Options() {  // MenuButtons.OnButtonPress
        auto& m = Make("Menu").Add<MenuButtons>();
        GameObject& main = Make("Main");
        GameObject& options = MakeInactive("Options");
        ClipPlayer& hand = Make("Hand").Add<ClipPlayer>();
        hand.AddClip("Hit", 0.3f);
        SoundSource& wood = Make("Wood").Add<SoundSource>();
        // Stars and Texts are used at creation, as the StarCount rig shows. Left unset, they would
        // add a warning of their own to the one under test.
        m.Stars = Make("Stars").Add<Button>();
        m.Texts = Make("Texts").Add<TextLabel>();
        m.Main = main;
        if (!Unset("Options")) m.Options = options;
        if (!Unset("Hand")) m.Hand = hand;
        m.Wood = wood;
        // The captured names are references to objects in the world, so they stay valid after this
        // function returns.
        return {"MenuButtons", Call(m, &MenuButtons::OnButtonPress), [&] {
                    return std::vector<bool>{!main.ActiveSelf(), options.ActiveSelf(),
                                             hand.StartCount("Hit") == 1,
                                             wood.CountOf(SoundEvent::Play) == 1};
                }};
    }
    // The label is written before the button is touched: without Texts nothing happens, without
    // Stars the text is already "3".
    Rig StarCount() {  // MenuButtons at creation
        auto& m = Make("Menu").Add<MenuButtons>();
        Button& stars = Make("Stars").Add<Button>();
        TextLabel& texts = Make("Texts").Add<TextLabel>();
        if (!Unset("Stars")) m.Stars = stars;
        if (!Unset("Texts")) m.Texts = texts;
        // Stored before the creation frame, which is when the script reads it.
        Prefs::SetInt("Secret", 3);
        return {"MenuButtons", [] {},
                [&] {
                    return std::vector<bool>{texts.Text() == "3", !stars.Interactable()};
                }};
    }
    Rig Skin3() {  // Hands.OnButtonPressImage3, every button the other way round first
        auto& h = Make("Chooser").Add<Hands>();
        Ref<GameObject>* images[] = {&h.Image1, &h.Image2, &h.Image3, &h.Image4, &h.Image5};
        // Shared, because the list itself is local here and the effects read it after this
        // function has returned.
        auto buttons = std::make_shared<std::vector<Button*>>();
        for (int i = 0; i < 5; ++i) {
            std::string name = "Image" + std::to_string(i + 1);
            GameObject& o = Make(name);
            buttons->push_back(&o.Add<Button>());
            if (!Unset(name.c_str())) *images[i] = o;
        }
        // The creation frame comes after this setup. A stored value from 0 to 4 would make it
        // change the buttons and spoil the starting state.
        Prefs::SetInt("Hand", 7);  // marks nothing at creation
        // Only the third button starts usable; after the press it must be the only one that is
        // not. All five therefore have to change, which shows how far the handler got.
        for (int i = 0; i < 5; ++i) (*buttons)[i]->SetInteractable(i == 2);
        return {"Hands", Call(h, &Hands::OnButtonPressImage3), [buttons] {
                    // The value is stored first and the buttons follow from 1 to 5. Without Image2
                    // the store and the first button are done, so 2; without Image5 it is 1 + 4 =
                    // 5.
                    std::vector<bool> out{Prefs::GetInt("Hand", 0) == 2};
                    for (int i = 0; i < 5; ++i)
                        out.push_back((*buttons)[i]->Interactable() == (i != 2));
                    return out;
                }};
    }
    Rig Selector() {  // HandSelector at creation, "Hand" 0
        auto& s = Make("View").Add<HandSelector>();
        Ref<GameObject>* hands[] = {&s.Hand1, &s.Hand2, &s.Hand3, &s.Hand4, &s.Hand5};
        auto objects = std::make_shared<std::vector<GameObject*>>();
        for (int i = 0; i < 5; ++i) {
            std::string name = "Hand" + std::to_string(i + 1);
            GameObject& o = Make(name);
            // The first skin starts hidden and the others shown, so each of the five has to
            // change. With Hand3 unset, two have changed before the stop.
            o.SetActive(i != 0);
            objects->push_back(&o);
            if (!Unset(name.c_str())) *hands[i] = o;
        }
        return {"HandSelector", [] {},
                [objects] {
                    std::vector<bool> out;
                    for (int i = 0; i < 5; ++i)
                        out.push_back((*objects)[i]->ActiveSelf() == (i == 0));
                    return out;
                }};
    }
    Rig Paused() {  // Pause.OnButtonPress
        auto& p = Make("Hud").Add<Pause>();
        GameObject& canvas = MakeInactive("PausePanel");
        if (!Unset("Canvas")) p.Canvas = canvas;
        p.CanvasControls = MakeInactive("ControlsPanel");
        return {"Pause", Call(p, &Pause::OnButtonPress), [&canvas] {
                    // Time stops before the panel opens, so an unset Canvas leaves the game paused
                    // with no panel on screen.
                    return std::vector<bool>{TimeScale() == 0, canvas.ActiveSelf()};
                }};
    }
    Rig Volume() {  // SetVolume.SetLevel
        auto& v = Make("Volume").Add<SetVolume>();
        // The fixture owns the mixer and the script gets a reference to it, so it outlives both
        // the call and the later reading.
        mixer = std::make_unique<Mixer>("Music");
        mixer->Expose("VolumeDefault", 0);
        Slider& slider = Make("Slider").Add<Slider>();
        slider.SetRange(-80, 20);
        v.slider = slider;
        if (!Unset("mixer")) v.mixer = Ref<Mixer>(mixer.get());
        Prefs::SetFloat("MusicVolume", 0);
        // -12 lies inside the slider's range and differs from the starting 0 in both places.
        // Without the mixer the stop comes before the setting is stored, so neither changes.
        return {"SetVolume", [this, &v] { world().Invoke(&v, [&] { v.SetLevel(-12); }); },
                [this] {
                    float m = 0;
                    mixer->GetFloat("VolumeDefault", m);
                    return std::vector<bool>{m == -12, Prefs::GetFloat("MusicVolume", 0) == -12};
                }};
    }
    Rig StarReward() {  // PlayAd's star sequence after a finished advertisement
        GameObject& star = Make("Star");
        GameObject& panel = Make("StarPanel");
        auto& p = Make("ButtonAd").Add<PlayAd>();
        if (!Unset("Star")) p.Star = star;
        if (!Unset("Canvas")) p.Canvas = panel;
        return {"PlayAd",
                [this, &p] {
                    // Calls the listener method directly, with no advertisement shown. The count
                    // is stored first, so an unset Star still leaves the reward in place.
                    world().Invoke(&p, [&] { p.OnAdFinish("rewardedVideo", AdResult::Finished); });
                },
                [&] {
                    return std::vector<bool>{Prefs::GetInt("Secret", 0) == 1, !star.ActiveSelf(),
                                             !panel.ActiveSelf()};
                }};
    }
    // With no saved data, New is shown before Load is hidden. An unset New therefore leaves Load
    // visible as well.
    Rig Offer() {  // NewGame at creation on a fresh install
        auto& g = Make("Menu").Add<NewGame>();
        GameObject& newObject = MakeInactive("New");
        GameObject& load = Make("Load");
        if (!Unset("New")) g.New = newObject;
        if (!Unset("Load")) g.Load = load;
        return {"NewGame", [] {},
                [&] {
                    return std::vector<bool>{newObject.ActiveSelf(), !load.ActiveSelf()};
                }};
    }

    Rig Build(const std::string& name) {
        const std::map<std::string, Rig (FlowMissingReferenceTest::*)()> rigs = {
            {"Continue", &FlowMissingReferenceTest::Continue},
            {"Options", &FlowMissingReferenceTest::Options},
            {"StarCount", &FlowMissingReferenceTest::StarCount},
            {"Skin3", &FlowMissingReferenceTest::Skin3},
            {"Selector", &FlowMissingReferenceTest::Selector},
            {"Paused", &FlowMissingReferenceTest::Paused},
            {"Volume", &FlowMissingReferenceTest::Volume},
            {"StarReward", &FlowMissingReferenceTest::StarReward},
            {"Offer", &FlowMissingReferenceTest::Offer},
        };
        // The at lookup throws for an unknown name, so a misspelt row fails instead of testing
        // nothing.
        return (this->*rigs.at(name))();
    }

    std::string field;
    std::unique_ptr<Mixer> mixer;
};

TEST_P(FlowMissingReferenceTest, StopsThatHandlerAtThatPointWithOneWarning) {
    const Row& row = GetParam();
    // The order matters: the field name steers Build, the frame runs the creation handlers, and
    // act then calls the handler under test. Rigs that work at creation pass an empty act.
    field = row.field;
    Rig rig = Build(row.rig);
    Frame();  // creation
    rig.act();

    const std::vector<bool> effects = rig.effects();
    for (size_t i = 0; i < effects.size(); ++i)
        EXPECT_EQ(effects[i], int(i) < row.effectsDone) << "step " << i;
    const bool warns = *row.field != 0;
    // The total is one and both searches below also find one, so a single warning names the script
    // and the field.
    EXPECT_EQ(Warnings(), warns ? 1 : 0);
    if (warns) {
        EXPECT_EQ(Warnings(std::string(rig.script) + " on '"), 1);
        EXPECT_EQ(Warnings("field '" + std::string(row.field) + "' is not set"), 1);
    }
}

// Rows with an empty field prove that the complete rig reaches each of its steps without a
// warning. In the other rows the number is the position of the first step that needs the missing
// reference.
INSTANTIATE_TEST_SUITE_P(
    Fields, FlowMissingReferenceTest,
    ::testing::Values(Row{"Continue", "", 4}, Row{"Continue", "Hand", 0},
                      Row{"Continue", "transition", 1}, Row{"Continue", "Wood", 3},
                      Row{"Options", "Options", 1}, Row{"Options", "Hand", 2},
                      Row{"StarCount", "", 2}, Row{"StarCount", "Texts", 0},
                      Row{"StarCount", "Stars", 1}, Row{"Skin3", "", 6}, Row{"Skin3", "Image2", 2},
                      Row{"Skin3", "Image5", 5}, Row{"Selector", "", 5},
                      Row{"Selector", "Hand3", 2}, Row{"Paused", "Canvas", 1}, Row{"Volume", "", 2},
                      Row{"Volume", "mixer", 0}, Row{"StarReward", "", 3},
                      Row{"StarReward", "Star", 1}, Row{"StarReward", "Canvas", 2},
                      Row{"Offer", "", 2}, Row{"Offer", "New", 0}, Row{"Offer", "Load", 1}));

}  // namespace
}  // namespace gloam::testing
