#pragma once
// Rooms that ring and walls that muffle, through OpenAL Soft's effects
// extension: every voice sends to two reverb slots, the room the listener
// stands in sets one of them (a preset from its size and surfaces) and the
// two cross-fade as the player walks from room to room. A voice with a wall
// or a closed door between it and the listener goes through a low-pass.
// The browser's OpenAL has no effects: there the mix stays dry.

#include <AL/al.h>
#include <AL/alc.h>

#include <string>
#include <vector>

#include "platform/math.h"

namespace gloam {

class Collider;
class World;

class AlRooms {
public:
    // Adds to a context's attribute list (ending in 0) the two sends a voice needs.
    static void AskForSends(std::vector<ALCint>& attrs);
    // False when the device has no effects extension; the rest then does nothing.
    bool Init(ALCdevice* device);
    void Shutdown();
    bool Active() const { return active_; }

    // A new voice: wired to both reverb slots.
    void Attach(ALuint source) const;
    // Once a frame, with the listener where it stands.
    void Update(World& w, Vec3 listener, float dt);
    // Muffles a voice, or lets it through.
    void SetOccluded(ALuint source, bool occluded) const;
    // True when a wall or a closed door stands between the listener and `at`.
    static bool Blocked(World& w, Vec3 listener, Vec3 at, const Collider* ignore);

    // For tests: the preset of the room the listener is in, and the fade's place (0..1).
    const std::string& Room() const { return room_; }
    float Fade() const { return fade_; }

private:
    void Load(int slot, const std::string& preset);

    bool active_ = false;
    ALuint slots_[2] = {0, 0};
    ALuint effects_[2] = {0, 0};
    ALuint muffle_ = 0;
    int current_ = 0;    // the slot that holds the room the listener is in
    float fade_ = 1.0f;  // how far the current slot has faded in
    std::string room_;
};

}  // namespace gloam
