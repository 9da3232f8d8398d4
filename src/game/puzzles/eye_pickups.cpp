/*
 * Lets the player pick up eyes one at a time and shows in the hand how many are carried. TakeEye
 * and TakeEyeHand work alike on separate shared counts: a press raises the count and removes the
 * pickup, and OnFrame sets the hand from the count. The dogs lower the same counts when fed, and a
 * remaining pickup's next OnFrame shows the change without any call between them.
 */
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
    // The tests stack: a count of 2 turns Hand and Hand2 on and Hand3 and Hand4 off. Zero also
    // gets this far and turns all four off.
    Hand->SetActive(count >= 1);
    Hand2->SetActive(count >= 2);
    Hand3->SetActive(count >= 3);
    Hand4->SetActive(count >= 4);
}

}  // namespace

// ---- TakeEye ---------------------------------------------------------------

void TakeEye::OnCreate() {
    // The count is shared by all these pickups, and each one's creation clears it. One first
    // created in mid-level would wipe the eyes already taken.
    Eye = 0;
    PickSound->SetVolume(2);
}

void TakeEye::OnZoneStay(Collider& other) {
    zones::ShowForPlayer(other, canvas);
}

void TakeEye::OnZoneExit(Collider&) {
    zones::Hide(canvas);
}

void TakeEye::OnButtonPress() {
    // The object lasts until the end of the frame, so a second press can still arrive; the flag
    // keeps one eye from counting twice.
    if (isTrigger) return;
    Eye += 1;
    zones::Hide(canvas);
    isTrigger = true;
    Destroy(&Object());  // the eye and its zone go at the end of the frame
    PickSound->Play();
}

void TakeEye::OnFrame() {
    ShowEyes(Eye, Hand, Hand2, Hand3, Hand4);
    LogDebug(std::to_string(Eye));
    isTrigger = false;
}

GLOAM_SCRIPT(TakeEye) {
    c.Field("canvas", &TakeEye::canvas);
    c.Field("Hand", &TakeEye::Hand);
    c.Field("Hand2", &TakeEye::Hand2);
    c.Field("Hand3", &TakeEye::Hand3);
    c.Field("Hand4", &TakeEye::Hand4);
    c.Field("PickSound", &TakeEye::PickSound);
    c.Private("isTrigger", &TakeEye::isTrigger);
    c.Handler("OnButtonPress", &TakeEye::OnButtonPress);
    c.Shared("Eye", &TakeEye::Eye);
}

// ---- TakeEyeHand -----------------------------------------------------------

void TakeEyeHand::OnCreate() {
    // DogHand feeds from this count, Dog from the one in TakeEye.
    Eye = 0;
    PickSound->SetVolume(2);
}

void TakeEyeHand::OnZoneStay(Collider& other) {
    zones::ShowForPlayer(other, canvas);
}

void TakeEyeHand::OnZoneExit(Collider&) {
    zones::Hide(canvas);
}

void TakeEyeHand::OnButtonPress() {
    // A hand holding the key cannot take an eye.
    if (HandKey->ActiveInScene()) {
        // Refused before the count changes, so the eye stays and can be tried again.
        Key->SetTrigger("Cheie");
        return;
    }
    if (isTrigger) return;
    Eye += 1;
    zones::Hide(canvas);
    isTrigger = true;
    Destroy(&Object());
    PickSound->Play();
}

void TakeEyeHand::OnFrame() {
    ShowEyes(Eye, Hand, Hand2, Hand3, Hand4);
    isTrigger = false;
}

GLOAM_SCRIPT(TakeEyeHand) {
    c.Field("canvas", &TakeEyeHand::canvas);
    c.Field("Hand", &TakeEyeHand::Hand);
    c.Field("Hand2", &TakeEyeHand::Hand2);
    c.Field("Hand3", &TakeEyeHand::Hand3);
    c.Field("Hand4", &TakeEyeHand::Hand4);
    c.Field("PickSound", &TakeEyeHand::PickSound);
    c.Field("HandKey", &TakeEyeHand::HandKey);
    c.Field("Key", &TakeEyeHand::Key).Sets("Cheie");
    c.Private("isTrigger", &TakeEyeHand::isTrigger);
    c.Handler("OnButtonPress", &TakeEyeHand::OnButtonPress);
    c.Shared("Eye", &TakeEyeHand::Eye);
}

}  // namespace gloam::game
