#include "game/flow/hand_skins.h"

#include "game/state/prefs_keys.h"
#include "platform/level.h"
#include "platform/registry.h"
#include "platform/ui.h"

namespace gloam::game {
namespace {
constexpr int kSkins = 5;
}  // namespace

// ---- Hands -----------------------------------------------------------------

// The chosen skin's button is the one that cannot be pressed. A skin object
// without a button cannot be marked and is passed over.
void Hands::Mark(int value) {
    const Ref<GameObject>* images[kSkins] = {&Image1, &Image2, &Image3, &Image4, &Image5};
    for (int i = 0; i < kSkins; ++i)
        if (Ref<Button> b = (*images[i])->Find<Button>(); b.IsSet()) b->SetInteractable(i != value);
}

void Hands::OnCreate() {
    // A value outside 0 to 4 marks nothing; the buttons keep the menu's state.
    for (int v = 0; v < kSkins; ++v)
        if (prefs::kHand.Get() == v) Mark(v);
}

void Hands::Choose(int value) {
    prefs::kHand.Set(value);
    Mark(value);
}

void Hands::OnButtonPressHand() {
    Canvas1->SetActive(false);
    Canvas2->SetActive(false);
    HandCanvas->SetActive(true);
}

// Reloading the whole menu puts its panels back as the menu data has them.
void Hands::OnButtonPressHandBack() {
    LoadScene(0);
}

void Hands::OnButtonPressImage1() {
    Choose(0);
}
void Hands::OnButtonPressImage2() {
    Choose(1);
}
void Hands::OnButtonPressImage3() {
    Choose(2);
}
void Hands::OnButtonPressImage4() {
    Choose(3);
}
void Hands::OnButtonPressImage5() {
    Choose(4);
}

GLOAM_SCRIPT(Hands) {
    c.Field("Canvas1", &Hands::Canvas1);
    c.Field("Canvas2", &Hands::Canvas2);
    c.Field("HandCanvas", &Hands::HandCanvas);
    c.Field("Image1", &Hands::Image1);
    c.Field("Image2", &Hands::Image2);
    c.Field("Image3", &Hands::Image3);
    c.Field("Image4", &Hands::Image4);
    c.Field("Image5", &Hands::Image5);
    c.Handler("OnButtonPressHand", &Hands::OnButtonPressHand);
    c.Handler("OnButtonPressHandBack", &Hands::OnButtonPressHandBack).Loads(0);
    c.Handler("OnButtonPressImage1", &Hands::OnButtonPressImage1);
    c.Handler("OnButtonPressImage2", &Hands::OnButtonPressImage2);
    c.Handler("OnButtonPressImage3", &Hands::OnButtonPressImage3);
    c.Handler("OnButtonPressImage4", &Hands::OnButtonPressImage4);
    c.Handler("OnButtonPressImage5", &Hands::OnButtonPressImage5);
}

// ---- HandSelector ----------------------------------------------------------

void HandSelector::OnCreate() {
    const Ref<GameObject>* hands[kSkins] = {&Hand1, &Hand2, &Hand3, &Hand4, &Hand5};
    for (int v = 0; v < kSkins; ++v) {
        if (prefs::kHand.Get() != v) continue;
        for (int i = 0; i < kSkins; ++i) (*hands[i])->SetActive(i == v);
    }
}

GLOAM_SCRIPT(HandSelector) {
    c.Field("Hand1", &HandSelector::Hand1);
    c.Field("Hand2", &HandSelector::Hand2);
    c.Field("Hand3", &HandSelector::Hand3);
    c.Field("Hand4", &HandSelector::Hand4);
    c.Field("Hand5", &HandSelector::Hand5);
}

}  // namespace gloam::game
