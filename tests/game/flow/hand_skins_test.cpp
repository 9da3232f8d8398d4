// The hand-skin chooser and the skin shown in a level.
#include "game/flow/hand_skins.h"

#include "flow_fixture.h"

namespace gloam::testing {
namespace {

using game::Hands;
using game::HandSelector;

// Hands and HandSelector meet in the stored value "Hand", where 0 stands for Image1 and Hand1 and
// 4 for Image5 and Hand5. Both read it at creation, so a test stores a value before the frame that
// creates them. The marked skin is the one whose button is not usable.
class HandsTest : public FlowTest {
protected:
    // The chooser with its five skin buttons, all left usable by the menu data.
    Hands& Chooser() {
        auto& h = Make("Chooser").Add<Hands>();
        h.Canvas1 = Ref<GameObject>(Make("Main"));
        h.Canvas2 = Ref<GameObject>(Make("Title"));
        h.HandCanvas = Ref<GameObject>(MakeInactive("HandPanel"));
        Ref<GameObject>* images[] = {&h.Image1, &h.Image2, &h.Image3, &h.Image4, &h.Image5};
        for (int i = 0; i < 5; ++i) {
            GameObject& o = Make("Image" + std::to_string(i + 1));
            o.Add<Button>();
            *images[i] = Ref<GameObject>(o);
        }
        return h;
    }
    // Position i in the result belongs to Image i + 1, so a stored value can index it directly.
    // Every image must still have its button.
    std::vector<bool> Usable(Hands& h) {
        std::vector<bool> out;
        for (auto* r : {&h.Image1, &h.Image2, &h.Image3, &h.Image4, &h.Image5})
            out.push_back((*r)->Find<Button>()->Interactable());
        return out;
    }
    HandSelector& Selector() {
        auto& s = Make("View").Add<HandSelector>();
        Ref<GameObject>* hands[] = {&s.Hand1, &s.Hand2, &s.Hand3, &s.Hand4, &s.Hand5};
        // Level data with two skins showing, so a change is visible either way.
        for (int i = 0; i < 5; ++i) {
            GameObject& o = Make("Hand" + std::to_string(i + 1));
            // A valid value has to leave exactly one skin showing, and two at the start can tell
            // that apart from doing nothing.
            o.SetActive(i < 2);
            *hands[i] = Ref<GameObject>(o);
        }
        return s;
    }
    std::vector<bool> Shown(HandSelector& s) {
        std::vector<bool> out;
        for (auto* r : {&s.Hand1, &s.Hand2, &s.Hand3, &s.Hand4, &s.Hand5})
            out.push_back((*r)->ActiveSelf());
        return out;
    }
    // Set by the builder of level 1, because the selector does not exist before that level loads.
    Ref<HandSelector> selector;
};

class HandValueTest : public HandsTest, public ::testing::WithParamInterface<int> {};

TEST_P(HandValueTest, StoredValueMarksItsButtonAndShowsItsSkin) {
    const int v = GetParam();
    Prefs::SetInt("Hand", v);
    Hands& chooser = Chooser();
    HandSelector& view = Selector();
    Frame();
    // What is expected for a value outside 0 to 4: every button stays usable and the two skins of
    // the level data stay on. For 2, the third button is barred and the third skin alone shows.
    std::vector<bool> usable(5, true), shown{true, true, false, false, false};
    if (v >= 0 && v <= 4) {
        usable[size_t(v)] = false;
        shown.assign(5, false);
        shown[size_t(v)] = true;
    }
    EXPECT_EQ(Usable(chooser), usable);
    EXPECT_EQ(Shown(view), shown);
}

// -1 and 5 lie just outside the valid range, and 40 lies well beyond it.
INSTANTIATE_TEST_SUITE_P(Values, HandValueTest, ::testing::Values(-1, 0, 1, 2, 3, 4, 5, 40));

// Nothing is stored here, and the result is the same as for a stored 0.
TEST_F(HandsTest, FreshInstallMarksTheFirstSkin) {
    Hands& chooser = Chooser();
    HandSelector& view = Selector();
    Frame();
    EXPECT_EQ(Usable(chooser), (std::vector<bool>{false, true, true, true, true}));
    EXPECT_EQ(Shown(view), (std::vector<bool>{true, false, false, false, false}));
}

TEST_F(HandsTest, PressingASkinStoresItsValueAndMovesTheMark) {
    Hands& chooser = Chooser();
    Frame();
    // Creation marks the first skin, and no press repeats the one before it, so the mark has to
    // move each time.
    const std::pair<void (Hands::*)(), int> presses[] = {
        {&Hands::OnButtonPressImage3, 2}, {&Hands::OnButtonPressImage5, 4},
        {&Hands::OnButtonPressImage1, 0}, {&Hands::OnButtonPressImage2, 1},
        {&Hands::OnButtonPressImage4, 3},
    };
    for (auto [handler, value] : presses) {
        (chooser.*handler)();
        // The fallback of -1 is no skin's value, so a press that stored nothing cannot pass.
        EXPECT_EQ(Prefs::GetInt("Hand", -1), value);
        std::vector<bool> usable(5, true);
        usable[size_t(value)] = false;
        EXPECT_EQ(Usable(chooser), usable);
    }
}

TEST_F(HandsTest, SkinChosenInTheMenuShowsInTheNextLevel) {
    Scene(0, [this] { Chooser(); });
    Scene(1, [this] { selector = Ref<HandSelector>(Selector()); });
    Start(0);
    // The choice reaches the next level through the stored value alone, as the chooser is gone
    // once level 1 loads.
    world().FindObject("Chooser")->FindPtr<Hands>()->OnButtonPressImage3();
    world().LoadNow(1);
    Frame();
    EXPECT_EQ(Shown(*selector), (std::vector<bool>{false, false, true, false, false}));
}

TEST_F(HandsTest, SkinWithoutAButtonIsPassedOver) {
    Hands& chooser = Chooser();
    // Image2 comes before Image4 in the order the buttons are handled, so the handler has to get
    // past it. The reference is still set, just without a button, and that does not stop the
    // handler or cause a warning.
    Destroy(chooser.Image2->FindPtr<Button>());
    Frame();
    chooser.OnButtonPressImage4();
    EXPECT_EQ(Prefs::GetInt("Hand", -1), 3);
    EXPECT_FALSE(chooser.Image4->Find<Button>()->Interactable());
    EXPECT_TRUE(chooser.Image5->Find<Button>()->Interactable());
    EXPECT_EQ(Warnings(), 0);
}

TEST_F(HandsTest, OpeningHidesTheMenuPanelsAndClosingReloadsTheMenu) {
    Hands& chooser = Chooser();
    Frame();
    chooser.OnButtonPressHand();
    EXPECT_FALSE(chooser.Canvas1->ActiveSelf());
    EXPECT_FALSE(chooser.Canvas2->ActiveSelf());
    EXPECT_TRUE(chooser.HandCanvas->ActiveSelf());
    chooser.OnButtonPressHandBack();
    Frame();
    // The chooser was built directly and not by a load, so the single 0 comes from the closing
    // press. The load happens in the frame, after which the old chooser must not be used.
    EXPECT_EQ(loads(), std::vector<int>{0});
}

}  // namespace
}  // namespace gloam::testing
