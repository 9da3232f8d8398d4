#pragma once
// The sounds no script asks for: the player's footsteps on what the floor is
// made of, a heartbeat that quickens as a ghost comes near, and each ghost
// kind's breath while it is out. The audio device runs it once a frame.
//
// The floor's material is read from the floor object under the player: a
// mesh named "Floor..." (the room prefabs' floors) or "Water..."/"Puddle...".
// Its pattern chooses the steps: Wood -> wood, Stone and Brick -> stone,
// Checker -> tiles, Plaster and None -> carpet (a plain soft floor); a
// Water or Puddle object -> water.
//
// Each of these sounds shows its caption, with its direction: the steps only
// when the floor under them changes, so walking does not keep a line up.

#include <string>
#include <vector>

#include "platform/math.h"
#include "platform/ref.h"

namespace gloam {

class AudioDevice;
class CharacterController;
class GameObject;
class World;

class Soundscape {
public:
    // Metres walked per step at the walking pace (about two steps a second).
    static constexpr float kStride = 1.4f;
    // Ghosts further than this are not heard in the heart.
    static constexpr float kHeartRange = 9.0f;

    void Update(World& w, AudioDevice& device);

    // For tests: the floor under a point and the steps and beats played so far.
    static std::string FloorAt(World& w, Vec3 at);
    // The floor object under a point (a room's "Floor"), or null.
    static const GameObject* FloorObjectAt(World& w, Vec3 at);
    int StepsPlayed() const { return steps_; }
    int BeatsPlayed() const { return beats_; }
    const std::string& LastStep() const { return lastStep_; }

private:
    void Steps(World& w, AudioDevice& device);
    void Ghosts(World& w, AudioDevice& device);

    Ref<CharacterController> walker_;
    long lastSearch_ = -100;
    bool havePos_ = false;
    Vec3 lastPos_{};
    float walked_ = 0;
    double stillSince_ = 0;
    int lastTake_ = 0;
    int steps_ = 0, beats_ = 0;
    std::string lastStep_;
    std::string captionedFloor_;  // the floor whose steps were last captioned
    double nextBeat_ = 0;
    struct Heard {
        GameObject* ghost;
        double nextBreath;
    };
    std::vector<Heard> ghosts_;
    uint64_t rng_ = 0x9e3779b97f4a7c15ull;
};

}  // namespace gloam
