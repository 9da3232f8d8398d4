/*
 * Plays the ghost scares: a zone raises a flag when the player enters, OnFrame acts on it, and a
 * sequence handles the timing and the clean-up. GhostAnim plays a clip, the gliding ghosts slide
 * along one axis, and GhostTowards walks to a target before its face appears. Moving ghosts
 * advance by one step per sequence, so OnFrame has to start a new sequence each frame for them to
 * keep moving. GhostTrigger has no ghost and just raises a shared flag.
 */
#include "game/scares/ghosts.h"

#include "game/state/zones.h"
#include "platform/input.h"
#include "platform/registry.h"
#include "platform/time.h"

namespace gloam::game {
namespace {

// One frame's glide of the ghost toward `target` along one world axis.
void GlideStep(const Ref<GameObject>& ghost, float target, float speed, float Vec3::*axis) {
    Vec3 p = ghost->Position();
    // The clamp keeps a long frame from overshooting. At speed 3 a frame of 0.02 seconds gives
    // 0.06, so a coordinate of 10 with target 0 becomes 9.4; the other two axes keep their values.
    float t = Clamp01(FrameDuration() * speed);
    p.*axis = p.*axis + (target - p.*axis) * t;
    ghost->SetPosition(p);
}

}  // namespace

// ---- every ghost ------------------------------------------------------------

void ScareGhost::OnCreate() {
    // The lower-case trigger is the flag that OnFrame watches; the capitalised Trigger is a
    // separate reference that the sequences destroy.
    trigger = false;
}

void ScareGhost::OnZoneEnter(Collider& other) {
    if (zones::PlayerEntered(other)) trigger = true;
}

// ---- GhostAnim --------------------------------------------------------------

void GhostAnim::OnFrame() {
    if (trigger) StartSequence(Scare());
}

Sequence GhostAnim::Scare() {
    GhostAudio->PlayOneShot(ghostsound, 0.1f);
    Rumble(1.0f, 0.4f);  // the scare is felt too
    ghost->Play("Ghost");
    // The ghost is given four seconds for its clip before its whole object is removed, not just
    // the clip player.
    co_await WaitSeconds(4);
    Destroy(&ghost->Object());
    Destroy(Trigger);
    trigger = false;
    co_await WaitFrame();
}

// ---- GhostMoveX and GhostMoveZ ----------------------------------------------

void GlidingGhost::OnFrame() {
    if (!trigger) return;
    GhostAudio->PlayOneShot(ghostsound, 0.2f);
    Rumble(1.0f, 0.4f);  // the scare is felt too
    ghost->SetActive(true);
    // Starting Glide on each frame is what moves the ghost, since one Glide makes a single step.
    StartSequence(Glide());
}

Sequence GlidingGhost::Glide() {
    GlideStep(ghost, Target(), speed, Axis());
    // Each sequence waits out its own two seconds after its step. The first to wake removes the
    // ghost and clears the flag, so the glide lasts about two seconds from the first step.
    co_await WaitSeconds(2);
    Destroy(ghost);
    Destroy(Trigger);
    trigger = false;
    co_await WaitFrame();
}

// ---- GhostTowards -----------------------------------------------------------

void GhostTowards::OnCreate() {
    // Both flags must be reset: trigger says whether anything runs, and active chooses between
    // approaching and vanishing.
    active = false;
    ScareGhost::OnCreate();
}

void GhostTowards::OnZoneEnter(Collider& other) {
    if (zones::PlayerEntered(other)) active = true;
    // The base applies the same player test to raise trigger, so both flags go up in the same
    // call.
    ScareGhost::OnZoneEnter(other);
}

void GhostTowards::OnFrame() {
    if (!trigger) return;
    // With both flags up the ghost approaches; on arrival active drops while trigger stays, so a
    // following frame takes the other branch and the ghost vanishes.
    if (active) {
        ghost->SetActive(true);
        GhostAudio->PlayOneShot(ghostsound, 0.2f);
        Rumble(1.0f, 0.4f);  // the scare is felt too
        Rumble(1.0f, 0.4f);  // the scare is felt too
        StartSequence(Approach());
    } else {
        StartSequence(Vanish());
    }
}

Sequence GhostTowards::Approach() {
    // Arrival is judged by x alone; the last step lands exactly on the target.
    if (ghost->Position().x != target->Position().x) {
        // The step is skipped while the ghost is not active in the scene. At speed 5 a frame of
        // 0.02 seconds moves it 0.1 units.
        if (ghost->ActiveInScene())
            ghost->SetPosition(
                MoveTowards(ghost->Position(), target->Position(), speed * FrameDuration()));
        // The sequence ends after one step, and OnFrame starts the next one on the following
        // frame.
        co_return;
    }
    active = false;
    co_await WaitFrame();
}

Sequence GhostTowards::Vanish() {
    ghost->SetActive(false);
    // Cleared before the first wait, so OnFrame does not start another Vanish during the five
    // seconds this one takes.
    trigger = false;
    // Two seconds with no ghost come first, then the face shows with the second sound for three.
    co_await WaitSeconds(2);
    GhostAudio->PlayOneShot(ghostsound2, 0.4f);
    Rumble(1.0f, 0.4f);  // the scare is felt too
    ghostface->SetActive(true);
    co_await WaitSeconds(3);
    Destroy(Trigger);
    ghostface->SetActive(false);
}

// ---- GhostTrigger -----------------------------------------------------------

void GhostTrigger::OnCreate() {
    active = false;
}

void GhostTrigger::OnZoneEnter(Collider& other) {
    if (zones::PlayerEntered(other)) active = true;
}

// ---- registration -----------------------------------------------------------

GLOAM_SCRIPT(GhostAnim) {
    c.Field("ghost", &GhostAnim::ghost).Plays("Ghost");
    c.Field("Trigger", &GhostAnim::Trigger);
    c.Field("y", &GhostAnim::y);
    c.Field("y2", &GhostAnim::y2);
    c.Field("speed", &GhostAnim::speed);
    c.Field("trigger", &GhostAnim::trigger);
    c.Field("GhostAudio", &GhostAnim::GhostAudio);
    c.Field("ghostsound", &GhostAnim::ghostsound);
}

// The two gliding ghosts differ only in the axis field.
template <class C>
void DescribeGlide(ClassBuilder<C>& c, const char* axisName, float C::*to) {
    // The shared fields are bound through the base classes that declare them, so C matters just
    // for the axis field.
    c.Field("ghost", &GlidingGhost::ghost);
    c.Field("Trigger", &ScareGhost::Trigger);
    c.Field(axisName, to);
    c.Field("speed", &GlidingGhost::speed);
    c.Field("trigger", &ScareGhost::trigger);
    c.Field("GhostAudio", &ScareGhost::GhostAudio);
    c.Field("ghostsound", &ScareGhost::ghostsound);
}

GLOAM_SCRIPT(GhostMoveX) {
    DescribeGlide(c, "x", &GhostMoveX::x);
}
GLOAM_SCRIPT(GhostMoveZ) {
    DescribeGlide(c, "z", &GhostMoveZ::z);
}

GLOAM_SCRIPT(GhostTowards) {
    c.Field("ghost", &GhostTowards::ghost);
    c.Field("target", &GhostTowards::target);
    c.Field("Trigger", &GhostTowards::Trigger);
    c.Field("ghostface", &GhostTowards::ghostface);
    c.Field("speed", &GhostTowards::speed);
    c.Field("trigger", &GhostTowards::trigger);
    c.Field("GhostAudio", &GhostTowards::GhostAudio);
    c.Field("ghostsound", &GhostTowards::ghostsound);
    c.Field("ghostsound2", &GhostTowards::ghostsound2);
    c.Field("active", &GhostTowards::active);
}

GLOAM_SCRIPT(GhostTrigger) {
    // Registered as shared, this flag belongs to the class, whereas GhostTowards registers its
    // active as an ordinary field.
    c.Shared("active", &GhostTrigger::active);
}

}  // namespace gloam::game
