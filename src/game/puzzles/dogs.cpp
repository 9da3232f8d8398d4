#include "game/puzzles/dogs.h"

#include <algorithm>
#include <string>

#include "game/state/zones.h"
#include "platform/files.h"
#include "platform/registry.h"

namespace gloam::game {
namespace {

// The two dogs differ only in whose counts they use; D::Eyes and
// D::Carried() name them.
template <class D>
const Ref<GameObject>& EyeOf(const D& dog, int n) {
    // n must be 1 to 4, since it indexes the array directly: n = 3 reads eyes[2], which is Eye3.
    const Ref<GameObject>* eyes[] = {&dog.Eye1, &dog.Eye2, &dog.Eye3, &dog.Eye4};
    return *eyes[n - 1];
}

constexpr int kEyesWanted = 4;

// What the dog has had, beside its prompt, while the player is near it.
template <class D>
void ShowCount(D& dog, bool near) {
    TextLabel* label = dog.EyeCount.TryGet();
    if (!label) return;
    int had = std::clamp(D::Eyes, 0, kEyesWanted);
    label->SetText(near ? "The dog has had " + std::to_string(had) + " of " +
                              std::to_string(kEyesWanted) + " eyes"
                        : std::string());
}

constexpr const char* kGrowl = "dog_growl";
constexpr const char* kEat = "dog_eat";

// The dog's voice: a sound source on its own object, made when the level has none.
template <class D>
void FindVoice(D& dog) {
    dog.voice = dog.Object().template FindPtr<SoundSource>();
    if (!dog.voice) dog.voice = &dog.Object().template Add<SoundSource>();
}

template <class D>
void Say(D& dog, const char* clip) {
    if (dog.voice && dog.voice->IsLive()) dog.voice->PlayOneShotNamed(clip);
}

template <class D>
void EyeStay(D& dog, const Collider& other) {
    if (zones::IsPlayer(other)) {
        ShowCount(dog, true);
        if (!dog.playerNear && D::Eyes < kEyesWanted) Say(dog, kGrowl);
        dog.playerNear = true;
    }
    // Only the eye matching the count is shown; earlier ones stay shown.
    for (int n = 1; n <= 4; ++n)
        if (D::Eyes == n) zones::Show(EyeOf(dog, n));
    if (D::Eyes <= 3 && zones::IsPlayer(other)) zones::Show(dog.CanvasDog);
    if (D::Eyes == 4) {
        zones::Show(dog.Door);
        zones::Hide(dog.CanvasDog);
    }
}

template <class D>
void GiveEye(D& dog) {
    int& carried = D::Carried();
    if (carried >= 1 && carried <= 4) {
        ++D::Eyes;
        --carried;
        Say(dog, kEat);
        return;
    }
    // Once the door shows, the dog has had its eyes: no message any more.
    if (!dog.Door->ActiveInScene()) {
        dog.CanvasEyes->SetTrigger("Eyes");
        Say(dog, kGrowl);
    }
}

}  // namespace

// ---- Dog -------------------------------------------------------------------

void Dog::OnCreate() {
    Eyes = 0;
    FindVoice(*this);
}
void Dog::OnZoneStay(Collider& other) {
    EyeStay(*this, other);
}
void Dog::OnZoneExit(Collider& other) {
    if (zones::IsPlayer(other)) playerNear = false;
    ShowCount(*this, false);
    zones::Hide(CanvasDog);
}
void Dog::OnFrame() {
    LogDebug(std::to_string(TakeEyeShared::Eye));
}
void Dog::OnButtonPress() {
    GiveEye(*this);
}

// ---- DogHand ---------------------------------------------------------------

void DogHand::OnCreate() {
    Eyes = 0;
    FindVoice(*this);
}
void DogHand::OnZoneStay(Collider& other) {
    EyeStay(*this, other);
}
void DogHand::OnZoneExit(Collider& other) {
    if (zones::IsPlayer(other)) playerNear = false;
    ShowCount(*this, false);
    zones::Hide(CanvasDog);
}
void DogHand::OnButtonPress() {
    GiveEye(*this);
}

// ---- registration ----------------------------------------------------------

GLOAM_SCRIPT(Dog) {
    c.Field("Eye1", &Dog::Eye1);
    c.Field("Eye2", &Dog::Eye2);
    c.Field("Eye3", &Dog::Eye3);
    c.Field("Eye4", &Dog::Eye4);
    c.Field("CanvasDog", &Dog::CanvasDog);
    c.Field("CanvasEyes", &Dog::CanvasEyes).Sets("Eyes");
    c.Field("Door", &Dog::Door);
    c.Field("EyeCount", &Dog::EyeCount);
    c.Handler("OnButtonPress", &Dog::OnButtonPress);
    c.Shared("Eyes", &Dog::Eyes);
}

GLOAM_SCRIPT(DogHand) {
    c.Field("Eye1", &DogHand::Eye1);
    c.Field("Eye2", &DogHand::Eye2);
    c.Field("Eye3", &DogHand::Eye3);
    c.Field("Eye4", &DogHand::Eye4);
    c.Field("CanvasDog", &DogHand::CanvasDog);
    c.Field("Hand", &DogHand::Hand);
    c.Field("CanvasEyes", &DogHand::CanvasEyes).Sets("Eyes");
    c.Field("Door", &DogHand::Door);
    c.Field("EyeCount", &DogHand::EyeCount);
    c.Handler("OnButtonPress", &DogHand::OnButtonPress);
    c.Shared("Eyes", &DogHand::Eyes);
}

}  // namespace gloam::game
