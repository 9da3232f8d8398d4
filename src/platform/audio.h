#pragma once
// Sound clips, sound sources and mixers. Volumes are passed on unchanged,
// also above 1.

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/recent_log.h"
#include "platform/scene.h"

namespace gloam {

// A sound asset. Samples are mono or stereo 16-bit at `sampleRate`.
class SoundClip : public Entity {
public:
    static constexpr const char* kTypeName = "sound_clip";
    explicit SoundClip(std::string name) : name_(std::move(name)) {}
    const std::string& Name() const { return name_; }
    std::vector<short> samples;
    int channels = 1;
    int sampleRate = 44100;
    float Length() const {
        return samples.empty() ? 0.0f : float(samples.size()) / float(channels * sampleRate);
    }

private:
    std::string name_;
};

// A one-shot still sounding on a source, in unscaled seconds of the world.
struct Voice {
    uint64_t id;
    Handle clip;
    double started;
    double ends;
};

struct SoundEvent {
    enum Kind { Play, OneShot, SetVolume, Stop } kind;
    std::string clip;
    float volume;
};

class SoundSource : public Component {
public:
    static constexpr const char* kTypeName = "sound_source";

    Ref<SoundClip> clip;
    bool loop = false;
    bool spatial = true;  // 3D: follows its object; 2D: heard at the listener
    bool playOnCreate = false;
    std::string mixerGroup;  // exposed parameter of the mixer that scales it, if any
    // At most this many one-shots of one clip sound at once on one source, so
    // a script starting a sound every frame cannot flood the mix.
    static constexpr int kVoicesPerClip = 4;
    // With the cap reached: false keeps the voices playing and skips the new
    // one (a sound started every frame is still heard whole); true stops the
    // oldest voice of that clip for it (the newest press is always heard).
    bool stealOldest = false;

    // Plays this source's own clip from the start.
    void Play();
    void Stop();
    // Plays another clip once at a volume scale, over whatever is playing.
    void PlayOneShot(const Ref<SoundClip>& oneShot, float volumeScale = 1.0f);
    // The same with a clip of the game's sounds named in code rather than in
    // the level; false (and nothing played) when the game has no such clip.
    bool PlayOneShotNamed(std::string_view clipName, float volumeScale = 1.0f);
    float Volume() const { return volume_; }
    void SetVolume(float v);

    // One-shot voices still sounding, oldest first.
    const std::vector<Voice>& Voices() const { return voices_; }
    int VoicesOf(const SoundClip& c) const;
    // One-shots skipped or voices stolen because of the cap.
    int CappedCount() const { return capped_; }

    // What was played recently, for tests, and how many of each kind in all.
    std::vector<SoundEvent> Events() const { return events_.Entries(); }
    int CountOf(SoundEvent::Kind kind) const { return counts_[kind]; }
    // Opaque device data.
    void* impl = nullptr;
    ~SoundSource() override;

protected:
    void OnLiveChanged(bool live) override;

private:
    void PruneVoices(double now);
    float volume_ = 1.0f;
    void Record(SoundEvent e);
    RecentLog<SoundEvent> events_;
    int counts_[4] = {};  // by kind
    std::vector<Voice> voices_;
    uint64_t nextVoice_ = 1;
    int capped_ = 0;
};

// Named exposed float parameters of the audio mix (volumes in decibels).
class Mixer : public Entity {
public:
    static constexpr const char* kTypeName = "mixer";
    explicit Mixer(std::string name) : name_(std::move(name)) {}
    const std::string& Name() const { return name_; }
    void Expose(std::string param, float value) { params_[std::move(param)] = value; }
    // False when the parameter is not exposed.
    bool SetFloat(std::string_view param, float value);
    bool GetFloat(std::string_view param, float& value) const;
    const std::map<std::string, float, std::less<>>& Params() const { return params_; }

private:
    std::string name_;
    std::map<std::string, float, std::less<>> params_;
};

}  // namespace gloam
