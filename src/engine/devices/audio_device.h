#pragma once
// The device side of sound. The headless build has none: sound sources then
// only record what they were asked to play.

#include <cstdint>

#include "platform/math.h"

namespace gloam {

class SoundSource;
class SoundClip;
class Mixer;

class AudioDevice {
public:
    virtual ~AudioDevice() = default;
    virtual void Play(SoundSource& s) = 0;
    virtual void Stop(SoundSource& s) = 0;
    // Starts the voice s.Voices().back(), which the source has just recorded.
    virtual void PlayOneShot(SoundSource& s, SoundClip& clip, float volumeScale) = 0;
    // Ends a one-shot voice early (the voice cap stole it).
    virtual void StopVoice(SoundSource& /*s*/, uint64_t /*voiceId*/) {}
    virtual void VolumeChanged(SoundSource& s) = 0;
    virtual void SourceGone(SoundSource& s) = 0;
    virtual void MixerChanged(Mixer& m) = 0;
    // Once per frame: moves sources with their objects, ends finished voices.
    virtual void Update() = 0;
    // Holds every voice where it is (the window lost focus) and lets them go on.
    // A one-shot of no source (footsteps, the heart, a ghost's breath): at the
    // listener, or at `at` in the world. Scaled by the player's volumes.
    virtual void PlayFree(SoundClip& /*clip*/, float /*gain*/, const Vec3* /*at*/) {}
    virtual void Pause() {}
    virtual void Resume() {}
};

}  // namespace gloam
