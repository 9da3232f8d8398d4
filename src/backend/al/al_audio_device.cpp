/*
 * Plays the world's sounds through OpenAL, or mixes them into memory when opened as a loopback. A
 * sound source owns one main voice for Play and a list of one-shot voices, while PlayFree voices
 * belong to no source. Voices are pooled: Acquire takes from the free list or makes one, and
 * Release resets it and puts it back. Update, meant for each frame, places the listener first,
 * then runs the soundscape, rooms and occlusion that depend on it, and finally collects ended
 * voices. Open must make the context current before the constructor runs, since OpenAL calls act
 * on the current context.
 */
#include "backend/al/al_audio_device.h"

#include <AL/alext.h>

#include <algorithm>
#include <cmath>

#include "backend/al/stderr_capture.h"
#include "engine/core/world.h"
#include "engine/services/player_settings.h"
#include "platform/audio.h"
#include "platform/physics.h"
#include "platform/render.h"

namespace gloam {
namespace {

// The world has +x right, +y up and +z forward; OpenAL's space is the same
// with z mirrored, so a sound on the camera's right is heard on the right.
Vec3 ToAl(Vec3 v) {
    return {v.x, v.y, -v.z};
}

// Rooms are small: full level within 1.5 units, fading with distance after.
constexpr float kReferenceDistance = 1.5f;
// The clamped inverse model divides the reference distance by the distance: 3 units gives 1.5 / 3
// = 0.5. Beyond 40 units the level stops falling and stays at 1.5 / 40 = 0.0375, so distance alone
// does not silence a sound.
constexpr float kMaxDistance = 40.0f;
// Mixer volumes at or below this are silence, as faders go.
constexpr float kSilentDecibels = -80.0f;

// Index in the high half, generation in the low: index 3, generation 2 gives 3 * 2^32 + 2. A
// reused index with a new generation therefore gets its own buffer.
uint64_t KeyOf(Handle h) {
    return uint64_t(h.index) << 32 | h.generation;
}

// The reason in the last error line OpenAL Soft wrote ("AL lib: (EE) func: why"),
// or empty.
std::string LibraryReason(const std::string& text) {
    // For "AL lib: (EE) func: why" the tag takes 13 characters, "func: why" is left, and the text
    // after ": " is "why". A line without a colon is returned whole.
    const std::string tag = "AL lib: (EE) ";
    size_t at = text.rfind(tag);
    if (at == std::string::npos) return {};
    size_t end = text.find('\n', at);
    std::string line =
        text.substr(at + tag.size(), end == std::string::npos ? end : end - at - tag.size());
    size_t colon = line.find(": ");
    return colon == std::string::npos ? line : line.substr(colon + 2);
}

// The first mixer, in name order, that exposes the parameter.
bool MixerParam(const AssetStore& assets, std::string_view param, float& decibels) {
    for (auto& [name, m] : assets.Mixers())
        if (m->GetFloat(param, decibels)) return true;
    return false;
}

}  // namespace

// Returns null after one warning when anything fails, and leaves world.audio untouched then. On
// success the caller owns the device and the world holds only a raw pointer, which the destructor
// clears.
std::unique_ptr<AlAudioDevice> AlAudioDevice::Open(World& world, AlAudioOptions options) {
    ALCdevice* device = nullptr;
    std::vector<ALCint> attrs;
    if (options.loopback) {
        if (!alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback")) {
            world.Warn("AUDIO: this OpenAL has no loopback mixing");
            return nullptr;
        }
        auto open = reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(
            alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
        device = open ? open(nullptr) : nullptr;
        // A loopback device has no hardware format to fall back on, so the context must be told
        // one. Render relies on stereo floats here. The list is key and value pairs ended by a 0.
        attrs = {ALC_FORMAT_CHANNELS_SOFT,
                 ALC_STEREO_SOFT,
                 ALC_FORMAT_TYPE_SOFT,
                 ALC_FLOAT_SOFT,
                 ALC_FREQUENCY,
                 options.sampleRate,
                 ALC_HRTF_SOFT,
                 ALC_FALSE,
                 0};
    } else {
        // With no sound card the library and ALSA write a screenful of their own
        // lines; the one warning below says it for the player.
        StderrCapture quiet;
        device = alcOpenDevice(nullptr);
        attrs = {ALC_HRTF_SOFT, ALC_FALSE, 0};
        if (!device) {
            std::string why = LibraryReason(quiet.Take());
            world.Warn("AUDIO: no sound device could be opened; the game runs silent" +
                       (why.empty() ? std::string() : " (" + why + ")"));
            return nullptr;
        }
    }
    // Only the loopback path can arrive here with null; the other branch has already returned.
    if (!device) {
        world.Warn("AUDIO: no sound device could be opened; the game runs silent");
        return nullptr;
    }
    AlRooms::AskForSends(attrs);
    ALCcontext* context = alcCreateContext(device, attrs.data());
    if (!context || !alcMakeContextCurrent(context)) {
        // The context goes before the device, because OpenAL will not close a device that still
        // has contexts.
        if (context) alcDestroyContext(context);
        alcCloseDevice(device);
        world.Warn("AUDIO: the sound device refused a mixing context; the game runs silent");
        return nullptr;
    }
    ALCint rate = options.sampleRate;
    // The device may run at another rate than the one asked for, so the actual one is stored and
    // logged.
    alcGetIntegerv(device, ALC_FREQUENCY, 1, &rate);
    std::unique_ptr<AlAudioDevice> d(
        new AlAudioDevice(world, device, context, options.loopback, rate));
    world.audio = d.get();
    world.Info(std::string("AUDIO: ") + (options.loopback ? "loopback mix" : "playing through ") +
               (options.loopback ? "" : alcGetString(device, ALC_DEVICE_SPECIFIER)) + " at " +
               std::to_string(rate) + " Hz");
    return d;
}

AlAudioDevice::AlAudioDevice(World& world, ALCdevice* device, ALCcontext* context, bool loopback,
                             int rate)
    : world_(world), device_(device), context_(context), loopback_(loopback), sampleRate_(rate) {
    alDistanceModel(AL_INVERSE_DISTANCE_CLAMPED);
    alDopplerFactor(0.0f);  // nothing moves fast enough to want it
    alListenerf(AL_GAIN, 1.0f);
    rooms_.Init(device);
}

// Order matters: sources are deleted before buffers, since OpenAL refuses to delete a buffer still
// attached to a source, and the context is released before it is destroyed.
AlAudioDevice::~AlAudioDevice() {
    if (world_.audio == this) world_.audio = nullptr;
    // Each impl points into sources_, which is about to go away.
    for (auto& [s, st] : sources_) s->impl = nullptr;
    if (!all_.empty()) {
#ifdef __EMSCRIPTEN__
        for (ALuint al : all_) alSourceStop(al);
#else
        alSourceStopv(ALsizei(all_.size()), all_.data());
#endif
        alDeleteSources(ALsizei(all_.size()), all_.data());
    }
    // A clip that failed to upload is stored as 0, which OpenAL ignores here.
    for (auto& [key, b] : buffers_) alDeleteBuffers(1, &b);
    rooms_.Shutdown();
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(context_);
    alcCloseDevice(device_);
}

void AlAudioDevice::Warn(const std::string& line) {
    world_.Warn("AUDIO: " + line);
}

// Makes the entry on first use. Only Play and PlayOneShot come through here; the other methods
// look the source up and do nothing for one that has not played.
AlAudioDevice::SourceState& AlAudioDevice::StateOf(SoundSource& s) {
    SourceState& st = sources_[&s];
    s.impl = &st;
    return st;
}

// Uploads a clip once and reuses the buffer afterwards. Returns 0 when there is nothing to play.
// An empty clip is not remembered, so it can still be uploaded once it has samples; a failed
// upload is, so it warns once.
ALuint AlAudioDevice::Buffer(SoundClip& clip) {
    uint64_t key = KeyOf(clip.handle());
    if (auto it = buffers_.find(key); it != buffers_.end()) return it->second;
    if (clip.samples.empty() || clip.sampleRate <= 0) return 0;
    ALuint b = 0;
    // OpenAL keeps an error until it is read; clearing it stops an older one from being blamed on
    // this clip.
    alGetError();
    alGenBuffers(1, &b);
    ALenum format = clip.channels == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16;
    alBufferData(b, format, clip.samples.data(), ALsizei(clip.samples.size() * sizeof(short)),
                 clip.sampleRate);
    if (alGetError() != AL_NO_ERROR) {
        alDeleteBuffers(1, &b);
        Warn("the clip '" + clip.Name() + "' could not be handed to the mixer");
        b = 0;
    }
    buffers_[key] = b;
    return b;
}

// Returns 0 when no voice can be had, and callers must check. A pooled voice keeps the gain and
// position of its last use, so each caller sets both before starting it.
ALuint AlAudioDevice::Acquire() {
    if (!free_.empty()) {
        ALuint al = free_.back();
        free_.pop_back();
        return al;
    }
    ALuint al = 0;
    alGetError();
    alGenSources(1, &al);
    if (alGetError() != AL_NO_ERROR) {
        if (!warnedVoices_) Warn("out of mixer voices; new sounds are skipped until some end");
        warnedVoices_ = true;
        return 0;
    }
    all_.push_back(al);
    alSourcef(al, AL_MAX_GAIN, kMaxGain);  // volumes above 1 pass through
    alSourcef(al, AL_REFERENCE_DISTANCE, kReferenceDistance);
    alSourcef(al, AL_MAX_DISTANCE, kMaxDistance);
    alSourcef(al, AL_ROLLOFF_FACTOR, 1.0f);
    rooms_.Attach(al);
    return al;
}

void AlAudioDevice::Release(ALuint al) {
    if (!al) return;
    // A playing or paused source refuses a new buffer, so the stop has to come before the detach.
    alSourceStop(al);
    alSourcei(al, AL_BUFFER, 0);
    alSourcei(al, AL_LOOPING, AL_FALSE);
    // Otherwise Resume would start this voice again, perhaps after another sound has taken it.
    std::erase(pausedVoices_, al);
    rooms_.SetOccluded(al, false);
    free_.push_back(al);
}

// Volume 0.8 in a group at -20 dB with master at 0.5 gives 0.8 * 0.1 * 0.5 = 0.04. A group name
// that no mixer exposes changes nothing, but still keeps the effects volume out.
float AlAudioDevice::BaseGain(SoundSource& s) const {
    float gain = std::max(0.0f, s.Volume());
    float db = 0;
    if (!s.mixerGroup.empty() && MixerParam(world_.assets(), s.mixerGroup, db))
        gain *= db <= kSilentDecibels ? 0.0f : std::pow(10.0f, db / 20.0f);
    // The player's volumes: master over everything, effects over what no mixer group holds.
    gain *= SettingValue(world_.prefs(), SettingKeys::kMasterVolume);
    if (s.mixerGroup.empty()) gain *= SettingValue(world_.prefs(), SettingKeys::kEffectsVolume);
    return gain;
}

void AlAudioDevice::Place(SoundSource& s, ALuint al) {
    if (s.spatial) {
        Vec3 p = ToAl(s.Object().Position());
        alSourcei(al, AL_SOURCE_RELATIVE, AL_FALSE);
        alSource3f(al, AL_POSITION, p.x, p.y, p.z);
    } else {
        // A relative position of zero sits on the listener, so the sound neither pans nor fades
        // with distance.
        alSourcei(al, AL_SOURCE_RELATIVE, AL_TRUE);
        alSource3f(al, AL_POSITION, 0, 0, 0);
    }
}

void AlAudioDevice::StartVoice(ALuint al) {
    // Pausing has no effect on a source that is not playing, so it must be started first even
    // while paused.
    alSourcePlay(al);
    if (paused_) {  // started while the game is away: it waits for the return
        alSourcePause(al);
        // A source played twice during one pause reuses its main voice, which must be listed only
        // once.
        if (std::find(pausedVoices_.begin(), pausedVoices_.end(), al) == pausedVoices_.end())
            pausedVoices_.push_back(al);
    }
}

// Restarts the source's main voice, which it keeps until SourceGone. A missing or unusable clip
// still stops what was playing.
void AlAudioDevice::Play(SoundSource& s) {
    SoundClip* clip = s.clip.TryGet();
    ALuint buffer = clip ? Buffer(*clip) : 0;
    SourceState& st = StateOf(s);
    if (st.main) alSourceStop(st.main);
    if (!buffer) return;
    if (!st.main && !(st.main = Acquire())) return;
    alSourcei(st.main, AL_BUFFER, ALint(buffer));
    alSourcei(st.main, AL_LOOPING, s.loop ? AL_TRUE : AL_FALSE);
    alSourcef(st.main, AL_GAIN, BaseGain(s));
    // Occlusion touches voices only when the answer changes, so a new voice must be given the
    // current state here.
    rooms_.SetOccluded(st.main, st.occluded);
    Place(s, st.main);
    StartVoice(st.main);
}

// The main voice is stopped but kept for the next Play; the one-shots go back to the pool.
void AlAudioDevice::Stop(SoundSource& s) {
    auto it = sources_.find(&s);
    if (it == sources_.end()) return;
    SourceState& st = it->second;
    if (st.main) {
        alSourceStop(st.main);
        std::erase(pausedVoices_, st.main);
    }
    for (VoiceState& v : st.voices) Release(v.al);
    st.voices.clear();
}

void AlAudioDevice::PlayOneShot(SoundSource& s, SoundClip& clip, float volumeScale) {
    ALuint buffer = Buffer(clip);
    if (!buffer) return;
    // The id comes from the last entry in the source's own voice list, so the new voice must be
    // listed there before this call for StopVoice to find it.
    uint64_t id = s.Voices().empty() ? 0 : s.Voices().back().id;
    ALuint al = Acquire();
    if (!al) return;
    SourceState& st = StateOf(s);
    alSourcei(al, AL_BUFFER, ALint(buffer));
    alSourcei(al, AL_LOOPING, AL_FALSE);
    alSourcef(al, AL_GAIN, BaseGain(s) * std::max(0.0f, volumeScale));
    Place(s, al);
    // The scale is kept so that VolumeChanged can work out the gain again: base 0.5 and scale 0.4
    // give 0.2.
    st.voices.push_back({id, al, volumeScale});
    rooms_.SetOccluded(al, st.occluded);
    StartVoice(al);
}

void AlAudioDevice::StopVoice(SoundSource& s, uint64_t voiceId) {
    auto it = sources_.find(&s);
    if (it == sources_.end()) return;
    auto& voices = it->second.voices;
    auto v = std::find_if(voices.begin(), voices.end(), [&](auto& x) { return x.id == voiceId; });
    // The voice may have ended already and been collected by Update.
    if (v == voices.end()) return;
    Release(v->al);
    voices.erase(v);
}

void AlAudioDevice::VolumeChanged(SoundSource& s) {
    auto it = sources_.find(&s);
    if (it == sources_.end()) return;
    float base = BaseGain(s);
    if (it->second.main) alSourcef(it->second.main, AL_GAIN, base);
    for (VoiceState& v : it->second.voices)
        alSourcef(v.al, AL_GAIN, base * std::max(0.0f, v.scale));
}

void AlAudioDevice::SourceGone(SoundSource& s) {
    auto it = sources_.find(&s);
    if (it == sources_.end()) return;
    Release(it->second.main);
    for (VoiceState& v : it->second.voices) Release(v.al);
    sources_.erase(it);
    s.impl = nullptr;
}

// Which mixer changed does not matter: a parameter is looked up across all of them, so every
// source is worked out again. PlayFree voices keep their starting gain.
void AlAudioDevice::MixerChanged(Mixer&) {
    for (auto& [s, st] : sources_) VolumeChanged(*s);
}

void AlAudioDevice::UpdateListener() {
    Camera* cam = camera_.TryGet();
    // The remembered camera serves until it is gone, no longer live, or draws to a target instead
    // of the screen.
    if (!cam || !cam->IsLive() || cam->target) {
        cam = nullptr;
        // A scene without a screen camera is not searched every frame.
        if (world_.frameCount() - lastCameraSearch_ < 15 && lastCameraSearch_ >= 0) return;
        // After a search at frame 100 the next is at 115 at the earliest. A negative value means
        // none has been made, so the first is not held back.
        lastCameraSearch_ = world_.frameCount();
        for (GameObject* o : world_.Objects())
            if (Camera* c = o->FindPtr<Camera>(); c && c->IsLive() && !c->target) {
                cam = c;
                break;
            }
        camera_ = cam;
    }
    // Without a camera the listener stays where it last was.
    if (!cam) return;
    // The camera looks along its local +z with +y up, as the renderer draws it.
    listenerAt_ = cam->Object().Position();
    haveListener_ = true;
    // The nearest collider on the camera or up its parents, for the occlusion test.
    listenerBody_ = nullptr;
    for (const GameObject* o = &cam->Object(); o && !listenerBody_; o = o->ParentPtr())
        listenerBody_ = o->FindPtr<Collider>();
    Vec3 p = ToAl(cam->Object().Position());
    Quat r = cam->Object().Rotation();
    // An unrotated camera gives forward (0, 0, -1) and up (0, 1, 0), which is OpenAL's own
    // default.
    Vec3 at = ToAl(r * Vec3{0, 0, 1}), up = ToAl(r * Vec3{0, 1, 0});
    ALfloat orientation[6] = {at.x, at.y, at.z, up.x, up.y, up.z};
    alListener3f(AL_POSITION, p.x, p.y, p.z);
    alListenerfv(AL_ORIENTATION, orientation);
}

// Plays a clip that no source owns; a null position puts it on the listener. Its gain is fixed at
// the start, and Update returns the voice to the pool when it ends.
void AlAudioDevice::PlayFree(SoundClip& clip, float gain, const Vec3* at) {
    ALuint buffer = Buffer(clip);
    if (!buffer) return;
    ALuint al = Acquire();
    if (!al) return;
    alSourcei(al, AL_BUFFER, ALint(buffer));
    alSourcei(al, AL_LOOPING, AL_FALSE);
    float volume = SettingValue(world_.prefs(), SettingKeys::kMasterVolume) *
                   SettingValue(world_.prefs(), SettingKeys::kEffectsVolume);
    alSourcef(al, AL_GAIN, std::max(0.0f, gain) * volume);
    if (at) {
        Vec3 p = ToAl(*at);
        alSourcei(al, AL_SOURCE_RELATIVE, AL_FALSE);
        alSource3f(al, AL_POSITION, p.x, p.y, p.z);
    } else {
        alSourcei(al, AL_SOURCE_RELATIVE, AL_TRUE);
        alSource3f(al, AL_POSITION, 0, 0, 0);
    }
    freeVoices_.push_back(al);
    StartVoice(al);
}

void AlAudioDevice::Update() {
    UpdateListener();
    if (!paused_) soundscape_.Update(world_, *this);
    if (haveListener_) rooms_.Update(world_, listenerAt_, world_.realFrameDuration());
    Occlusion();
    std::erase_if(freeVoices_, [&](ALuint al) {
        ALint state = AL_STOPPED;
        alGetSourcei(al, AL_SOURCE_STATE, &state);
        // A paused voice is not stopped, so it survives collection while the game is away.
        if (state != AL_STOPPED) return false;
        Release(al);
        return true;
    });
    for (auto& [s, st] : sources_) {
        if (s->spatial && s->IsLive()) {
            Vec3 p = ToAl(s->Object().Position());
            if (st.main) alSource3f(st.main, AL_POSITION, p.x, p.y, p.z);
            for (VoiceState& v : st.voices) alSource3f(v.al, AL_POSITION, p.x, p.y, p.z);
        }
        // Done for sources that are not spatial or not live too, so their ended one-shots also
        // return to the pool.
        std::erase_if(st.voices, [&](VoiceState& v) {
            ALint state = AL_STOPPED;
            alGetSourcei(v.al, AL_SOURCE_STATE, &state);
            if (state != AL_STOPPED) return false;
            Release(v.al);
            return true;
        });
    }
}

// What stands between the listener and each placed source, looked at every
// few frames: a wall or a closed door muffles it.
void AlAudioDevice::Occlusion() {
    // A door that shuts at frame 9 is noticed at frame 12.
    if (!rooms_.Active() || !haveListener_ || world_.frameCount() % 4 != 0) return;
    for (auto& [s, st] : sources_) {
        if (!s->spatial || !s->IsLive()) continue;
        bool blocked = AlRooms::Blocked(world_, listenerAt_, s->Object().Position(), listenerBody_);
        if (blocked == st.occluded) continue;
        st.occluded = blocked;
        if (st.main) rooms_.SetOccluded(st.main, blocked);
        for (VoiceState& v : st.voices) rooms_.SetOccluded(v.al, blocked);
    }
}

bool AlAudioDevice::Occluded(SoundSource& s) const {
    auto it = sources_.find(&s);
    return it != sources_.end() && it->second.occluded;
}

// Notes only the voices playing now, so that Resume does not restart ones that had ended. Voices
// started later in the pause are added by StartVoice.
void AlAudioDevice::Pause() {
    if (paused_) return;
    paused_ = true;
    for (ALuint al : all_) {
        ALint state = AL_STOPPED;
        alGetSourcei(al, AL_SOURCE_STATE, &state);
        if (state == AL_PLAYING) pausedVoices_.push_back(al);
    }
    if (pausedVoices_.empty()) return;
#ifdef __EMSCRIPTEN__
    // The browser's OpenAL mishandles the list forms (they pass ids where it wants sources).
    for (ALuint al : pausedVoices_) alSourcePause(al);
#else
    alSourcePausev(ALsizei(pausedVoices_.size()), pausedVoices_.data());
#endif
}

void AlAudioDevice::Resume() {
    if (!paused_) return;
    paused_ = false;
#ifdef __EMSCRIPTEN__
    // Playing a paused source continues from where it stopped, whereas a stopped one would begin
    // again; that is why Stop and Release take their voices off the list.
    for (ALuint al : pausedVoices_) alSourcePlay(al);
#else
    if (!pausedVoices_.empty()) alSourcePlayv(ALsizei(pausedVoices_.size()), pausedVoices_.data());
#endif
    pausedVoices_.clear();
}

// Mixes the next frames into left and right pairs, so 480 frames give 960 floats. Without loopback
// the result is silence of the same length, and a count of zero or less gives an empty one.
std::vector<float> AlAudioDevice::Render(int frames) {
    std::vector<float> out(size_t(std::max(0, frames)) * 2, 0.0f);
    if (!loopback_ || frames <= 0) return out;
    static auto render = reinterpret_cast<LPALCRENDERSAMPLESSOFT>(
        alcGetProcAddress(nullptr, "alcRenderSamplesSOFT"));
    if (render) render(device_, out.data(), frames);
    return out;
}

// Asks OpenAL about every voice ever made, pooled ones included; paused voices do not count.
int AlAudioDevice::PlayingVoices() const {
    int n = 0;
    for (ALuint al : all_) {
        ALint state = AL_STOPPED;
        alGetSourcei(al, AL_SOURCE_STATE, &state);
        if (state == AL_PLAYING) ++n;
    }
    return n;
}

}  // namespace gloam
