// Sound sources and mixers: what scripts ask for, passed to the installed audio device.
#include <algorithm>

#include "engine/core/world.h"
#include "engine/devices/audio_device.h"
#include "engine/ui/captions.h"
#include "platform/audio.h"

namespace gloam {

// Its own world's device holds its voices, whichever world ran last.
SoundSource::~SoundSource() {
    // Without an object there is no world to reach, and so no device to tell.
    if (!HasObject()) return;
    if (AudioDevice* a = Object().world().audio) a->SourceGone(*this);
}

void SoundSource::Play() {
    // Recorded before the clip is resolved, so a Play with an unset or dead clip still leaves an
    // event, with an empty name.
    Record({SoundEvent::Play, clip.IsSet() && clip.IsAlive() ? clip->Name() : "", volume_});
    if (SoundClip* c = clip.TryGet())
        NoteSoundCaption(Object().world(), *this, c->Name(), c->Length());
    if (auto* a = Object().world().audio) a->Play(*this);
}

void SoundSource::Stop() {
    Record({SoundEvent::Stop, "", volume_});
    voices_.clear();  // stops its one-shots as well
    if (auto* a = Object().world().audio) a->Stop(*this);
}

// Limits how many copies of one clip this source plays at once. The count comes from voices_, kept
// here with expected end times, so it works with no audio device. The event and caption are noted
// even when the cap then refuses the sound.
void SoundSource::PlayOneShot(const Ref<SoundClip>& oneShot, float volumeScale) {
    SoundClip& c = oneShot.get();  // an unset clip stops the handler here
    Record({SoundEvent::OneShot, c.Name(), volumeScale});
    World& w = Object().world();
    NoteSoundCaption(w, *this, c.Name(), c.Length());
    // Finished voices must go before the count, or they would use up the clip's places.
    PruneVoices(w.realTime());
    if (VoicesOf(c) >= kVoicesPerClip) {
        ++capped_;
        if (!stealOldest) return;
        // Voices are appended as they start, so the first match is the oldest.
        auto oldest = std::find_if(voices_.begin(), voices_.end(),
                                   [&](const Voice& v) { return v.clip == c.handle(); });
        // Copied out because the erase invalidates the iterator.
        uint64_t id = oldest->id;
        voices_.erase(oldest);
        if (w.audio) w.audio->StopVoice(*this, id);
    }
    // A 2-second clip started at time 10 ends at 12 and is pruned by the first one-shot from then
    // on.
    voices_.push_back({nextVoice_++, c.handle(), w.realTime(), w.realTime() + double(c.Length())});
    if (w.audio) w.audio->PlayOneShot(*this, c, volumeScale);
}

bool SoundSource::PlayOneShotNamed(std::string_view clipName, float volumeScale) {
    SoundClip* c = Object().world().assets().FindClip(clipName);
    if (!c) return false;
    PlayOneShot(Ref<SoundClip>(c), volumeScale);
    return true;
}

int SoundSource::VoicesOf(const SoundClip& c) const {
    return int(std::count_if(voices_.begin(), voices_.end(),
                             [&](const Voice& v) { return v.clip == c.handle(); }));
}

void SoundSource::PruneVoices(double now) {
    std::erase_if(voices_, [now](const Voice& v) { return v.ends <= now; });
}

void SoundSource::SetVolume(float v) {
    volume_ = v;
    Record({SoundEvent::SetVolume, "", v});
    if (auto* a = Object().world().audio) a->VolumeChanged(*this);
}

void SoundSource::Record(SoundEvent e) {
    // The kind is read before the event is moved away.
    ++counts_[e.kind];
    events_.Add(std::move(e));
}

void SoundSource::OnLiveChanged(bool live) {
    if (!live) voices_.clear();  // a hidden source falls silent, one-shots too
    auto* a = Object().world().audio;
    if (!a) return;
    // Goes straight to the device, so this start leaves no event or caption, unlike a call to
    // Play.
    if (live && playOnCreate) a->Play(*this);
    if (!live) a->Stop(*this);
}

bool Mixer::SetFloat(std::string_view param, float value) {
    auto it = params_.find(param);
    // Only parameters the mixer already has can be set; an unknown name is refused, not added.
    if (it == params_.end()) return false;
    it->second = value;
    // The mixer is reached through the current world here; with none, the value is still stored.
    if (auto* w = World::CurrentOrNull(); w && w->audio) w->audio->MixerChanged(*this);
    return true;
}

bool Mixer::GetFloat(std::string_view param, float& value) const {
    auto it = params_.find(param);
    if (it == params_.end()) return false;
    value = it->second;
    return true;
}

}  // namespace gloam
