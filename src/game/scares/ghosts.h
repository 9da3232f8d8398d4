#pragma once
// Ghosts: jump scares started by a hidden zone. The zone entry only sets a
// flag; while it is set, every frame starts a new sequence, and the first
// sequence to finish ends the scare.

#include "game/state/shared_flags.h"
#include "platform/animation.h"
#include "platform/audio.h"
#include "platform/physics.h"
#include "platform/script.h"

namespace gloam::game {

// Plays the ghost's clip "Ghost" with a sound; after 4 seconds destroys the
// ghost and Trigger.
class GhostAnim : public Script {
public:
    Ref<ClipPlayer> ghost;
    Ref<GameObject> Trigger;
    float y = 0;      // kept for the level data; not used
    float y2 = 0;     // kept for the level data; not used
    float speed = 3;  // kept for the level data; not used
    bool trigger = false;
    Ref<SoundSource> GhostAudio;
    Ref<SoundClip> ghostsound;

    void OnCreate() override;
    void OnZoneEnter(Collider& other) override;
    void OnFrame() override;

private:
    Sequence Scare();
};

// Shows the ghost and lets it glide toward the world x coordinate `x` for
// 2 seconds, then destroys it and Trigger.
class GhostMoveX : public Script {
public:
    Ref<GameObject> ghost;
    Ref<GameObject> Trigger;
    float x = 0;
    float speed = 3;  // fraction of the remaining distance per second
    bool trigger = false;
    Ref<SoundSource> GhostAudio;
    Ref<SoundClip> ghostsound;

    void OnCreate() override;
    void OnZoneEnter(Collider& other) override;
    void OnFrame() override;

private:
    Sequence Glide();
};

// As GhostMoveX, along z.
class GhostMoveZ : public Script {
public:
    Ref<GameObject> ghost;
    Ref<GameObject> Trigger;
    float z = 0;
    float speed = 3;
    bool trigger = false;
    Ref<SoundSource> GhostAudio;
    Ref<SoundClip> ghostsound;

    void OnCreate() override;
    void OnZoneEnter(Collider& other) override;
    void OnFrame() override;

private:
    Sequence Glide();
};

// Moves the ghost at constant speed to the target; on arrival hides it,
// 2 seconds later shows the ghost face with a second sound, and 3 seconds
// after that destroys Trigger and hides the face.
class GhostTowards : public Script {
public:
    Ref<GameObject> ghost;
    Ref<GameObject> target;
    Ref<GameObject> Trigger;
    Ref<GameObject> ghostface;
    float speed = 0.02f;  // world units per second
    bool trigger = false;
    Ref<SoundSource> GhostAudio;
    Ref<SoundClip> ghostsound;
    Ref<SoundClip> ghostsound2;
    bool active = false;  // the approach is running

    void OnCreate() override;
    void OnZoneEnter(Collider& other) override;
    void OnFrame() override;

private:
    Sequence Approach();
    Sequence Vanish();
};

// Raises the class-wide `active` when the player enters.
class GhostTrigger : public Script, public GhostTriggerShared {
public:
    void OnCreate() override;
    void OnZoneEnter(Collider& other) override;
};

}  // namespace gloam::game
