#include "game/puzzles/eye_pickups.h"

#include <string>

#include "game/state/zones.h"
#include "platform/files.h"
#include "platform/registry.h"

namespace gloam::game {
namespace {

// Shows one to four eyes in the hand; any other count leaves the hand as it is.
void ShowEyes(int count, const Ref<GameObject>& Hand, const Ref<GameObject>& Hand2,
              const Ref<GameObject>& Hand3, const Ref<GameObject>& Hand4) {
    if (count < 0 || count > 4) return;
    Hand->SetActive(count >= 1);
    Hand2->SetActive(count >= 2);
    Hand3->SetActive(count >= 3);
    Hand4->SetActive(count >= 4);
}

}  // namespace

// ---- both pickups ----------------------------------------------------------

void EyePickup::OnCreate() {
    Count() = 0;
    PickSound->SetVolume(2);
}

void EyePickup::OnZoneStay(Collider& other) {
    zones::ShowForPlayer(other, canvas);
}

void EyePickup::OnZoneExit(Collider&) {
    zones::Hide(canvas);
}

void EyePickup::Take() {
    if (isTrigger) return;
    Count() += 1;
    zones::Hide(canvas);
    isTrigger = true;
    Destroy(&Object());
    PickSound->Play();
}

void EyePickup::OnFrame() {
    ShowEyes(Count(), Hand, Hand2, Hand3, Hand4);
    isTrigger = false;
}

// ---- TakeEye ---------------------------------------------------------------

void TakeEye::OnButtonPress() {
    Take();
}

// This one also logs the count every frame.
void TakeEye::OnFrame() {
    EyePickup::OnFrame();
    LogDebug(std::to_string(Eye));
}

// ---- TakeEyeHand -----------------------------------------------------------

void TakeEyeHand::OnButtonPress() {
    // A hand holding the key cannot take an eye.
    if (HandKey->ActiveInScene()) {
        Key->SetTrigger("Cheie");
        return;
    }
    Take();
}

// ---- registration ----------------------------------------------------------

// The shared fields, the class's own (`own`), and the press and count.
template <class C, class Own>
void DescribeEyePickup(ClassBuilder<C>& c, Own own) {
    c.Field("canvas", &EyePickup::canvas);
    c.Field("Hand", &EyePickup::Hand);
    c.Field("Hand2", &EyePickup::Hand2);
    c.Field("Hand3", &EyePickup::Hand3);
    c.Field("Hand4", &EyePickup::Hand4);
    c.Field("PickSound", &EyePickup::PickSound);
    own();
    c.Private("isTrigger", static_cast<bool C::*>(&EyePickup::isTrigger));
    c.Handler("OnButtonPress", &C::OnButtonPress);
    c.Shared("Eye", &C::Eye);
}

GLOAM_SCRIPT(TakeEye) {
    DescribeEyePickup(c, [] {});
}

GLOAM_SCRIPT(TakeEyeHand) {
    DescribeEyePickup(c, [&] {
        c.Field("HandKey", &TakeEyeHand::HandKey);
        c.Field("Key", &TakeEyeHand::Key).Sets("Cheie");
    });
}

}  // namespace gloam::game
