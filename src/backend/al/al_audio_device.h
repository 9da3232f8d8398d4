#pragma once
// Sound through OpenAL Soft: sources follow their objects in 3D with the
// listener on the camera that draws to the screen; one-shots are voices of
// their own; gains above 1 pass through; mixer parameters are decibels.

#include <AL/al.h>
#include <AL/alc.h>

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "backend/al/al_rooms.h"
#include "engine/devices/audio_device.h"
#include "engine/devices/soundscape.h"
#include "platform/ref.h"

namespace gloam {

class Camera;
class World;

struct AlAudioOptions {
    bool loopback = false;   // mix into memory with Render() instead of a sound card (tests)
    int sampleRate = 48000;  // of the loopback mix
};

class AlAudioDevice final : public AudioDevice {
public:
    // Opens the default sound device, or a loopback one, and installs itself
    // as world.audio. Null (with a line in the log) when none opens: the game
    // then runs silent.
    static std::unique_ptr<AlAudioDevice> Open(World& world, AlAudioOptions options = {});
    ~AlAudioDevice() override;

    void Play(SoundSource& s) override;
    void Stop(SoundSource& s) override;
    void PlayOneShot(SoundSource& s, SoundClip& clip, float volumeScale) override;
    void StopVoice(SoundSource& s, uint64_t voiceId) override;
    void VolumeChanged(SoundSource& s) override;
    void SourceGone(SoundSource& s) override;
    void MixerChanged(Mixer& m) override;
    void PlayFree(SoundClip& clip, float gain, const Vec3* at) override;
    void Update() override;
    const Soundscape& soundscape() const { return soundscape_; }
    const AlRooms& rooms() const { return rooms_; }
    // For tests: whether the source's own voice is muffled by what stands between.
    bool Occluded(SoundSource& s) const;
    void Pause() override;
    void Resume() override;
    bool Paused() const { return paused_; }

    // Loopback only: mixes `frames` stereo frames (left, right interleaved floats).
    std::vector<float> Render(int frames);
    int SampleRate() const { return sampleRate_; }
    // Voices sounding now (own clips and one-shots), for tests.
    int PlayingVoices() const;

    // Sources may sound up to this many times their nominal level.
    static constexpr float kMaxGain = 64.0f;

private:
    struct VoiceState {
        uint64_t id;
        ALuint al;
        float scale;
    };
    struct SourceState {
        ALuint main = 0;
        std::vector<VoiceState> voices;
        bool occluded = false;
    };

    AlAudioDevice(World& world, ALCdevice* device, ALCcontext* context, bool loopback, int rate);
    SourceState& StateOf(SoundSource& s);
    ALuint Buffer(SoundClip& clip);
    ALuint Acquire();
    void Release(ALuint al);
    float BaseGain(SoundSource& s) const;
    void Place(SoundSource& s, ALuint al);
    void StartVoice(ALuint al);
    void UpdateListener();
    void Warn(const std::string& line);

    World& world_;
    ALCdevice* device_;
    ALCcontext* context_;
    bool loopback_;
    int sampleRate_;
    bool paused_ = false;
    std::vector<ALuint> pausedVoices_;
    std::unordered_map<SoundSource*, SourceState> sources_;
    std::unordered_map<uint64_t, ALuint> buffers_;  // by clip handle
    std::vector<ALuint> free_;
    std::vector<ALuint> all_;
    Ref<Camera> camera_;
    long lastCameraSearch_ = -1;
    bool warnedVoices_ = false;
    std::vector<ALuint> freeVoices_;  // PlayFree's, released when they end
    Soundscape soundscape_;
    AlRooms rooms_;
    Vec3 listenerAt_{};
    const Collider* listenerBody_ = nullptr;
    bool haveListener_ = false;
    void Occlusion();
};

}  // namespace gloam
