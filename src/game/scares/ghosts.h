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

// What every ghost shares: the hidden zone (Trigger) whose entry by the
// player raises `trigger`, and the scare's sound.
class ScareGhost : public Script {
public:
    Ref<GameObject> Trigger;
    bool trigger = false;
    Ref<SoundSource> GhostAudio;
    Ref<SoundClip> ghostsound;

    void OnCreate() override;
    void OnZoneEnter(Collider& other) override;
};

// Plays the ghost's clip "Ghost" with a sound; after 4 seconds destroys the
// ghost and Trigger.
class GhostAnim final : public ScareGhost {
public:
    Ref<ClipPlayer> ghost;
    float y = 0;      // kept for the level data; not used
    float y2 = 0;     // kept for the level data; not used
    float speed = 3;  // kept for the level data; not used

    void OnFrame() override;

private:
    Sequence Scare();
};

// Shows the ghost and lets it glide toward a world coordinate along one axis
// for 2 seconds, then destroys it and Trigger.
class GlidingGhost : public ScareGhost {
public:
    Ref<GameObject> ghost;
    float speed = 3;  // fraction of the remaining distance per second

    void OnFrame() override;

protected:
    // The axis of the glide and the coordinate it heads for.
    virtual float Vec3::*Axis() const = 0;
    virtual float Target() const = 0;

private:
    Sequence Glide();
};

// Glides toward the world x coordinate `x`.
class GhostMoveX final : public GlidingGhost {
public:
    float x = 0;

protected:
    float Vec3::*Axis() const override { return &Vec3::x; }
    float Target() const override { return x; }
};

// As GhostMoveX, along z.
class GhostMoveZ final : public GlidingGhost {
public:
    float z = 0;

protected:
    float Vec3::*Axis() const override { return &Vec3::z; }
    float Target() const override { return z; }
};

// Moves the ghost at constant speed to the target; on arrival hides it,
// 2 seconds later shows the ghost face with a second sound, and 3 seconds
// after that destroys Trigger and hides the face.
class GhostTowards final : public ScareGhost {
public:
    Ref<GameObject> ghost;
    Ref<GameObject> target;
    Ref<GameObject> ghostface;
    float speed = 0.02f;  // world units per second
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
