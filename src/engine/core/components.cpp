// Scripts, clip players, animators, sound sources, mixers and UI controls.
#include <algorithm>

#include "engine/core/world.h"
#include "engine/devices/audio_device.h"
#include "platform/animation.h"
#include "platform/audio.h"
#include "platform/registry.h"
#include "platform/script.h"
#include "platform/ui.h"

namespace gloam {

// ---- scripts ---------------------------------------------------------------

void Script::OnLiveChanged(bool live) {
    World& w = Object().world();
    // Frame tracking is updated before either handler runs.
    w.TrackFrame(*this, live);
    if (live) {
        enabledCalled_ = true;
        w.Invoke(
            this, [this] { OnEnable(); }, "the enable handler");
        return;
    }
    // The flag pairs the handlers: OnDisable runs only after an OnEnable, and clearing it first
    // keeps a nested call from running it twice.
    if (enabledCalled_) {
        enabledCalled_ = false;
        w.Invoke(
            this, [this] { OnDisable(); }, "the disable handler");
    }
    // Sequences end with their object, not when the script alone is disabled.
    if (IsDestroyed() || Object().IsDestroyed() || !Object().ActiveInScene())
        w.scheduler().StopAll(*this);
}

// Ignored when the object is inactive or destroyed. A script that is merely disabled may still
// start one, matching the rule above that sequences end with their object.
void Script::StartSequence(Sequence s) {
    if (!s.Valid()) return;
    if (IsDestroyed() || Object().IsDestroyed() || !Object().ActiveInScene()) return;
    Object().world().scheduler().Start(*this, std::move(s));
}

void Script::StopSequences() {
    Object().world().scheduler().StopAll(*this);
}

// Looks up the run-time class, so a derived script reports its own registered name; an
// unregistered one reports "Script".
const char* Script::ClassName() const {
    const ClassInfo* ci = Registry::Get().Find(std::type_index(typeid(*this)));
    return ci ? ci->name.c_str() : "Script";
}

// ---- clip player -----------------------------------------------------------

Clip& ClipPlayer::AddClip(std::string name, float length) {
    if (Clip* c = FindClip(name)) {
        c->length = length;
        return *c;
    }
    Clip clip;
    clip.name = std::move(name);
    clip.length = length;
    clips_.push_back(std::move(clip));
    return clips_.back();
}

Clip* ClipPlayer::FindClip(std::string_view name) {
    for (auto& c : clips_)
        if (c.name == name) return &c;
    return nullptr;
}

const Clip* ClipPlayer::FindClip(std::string_view name) const {
    for (auto& c : clips_)
        if (c.name == name) return &c;
    return nullptr;
}

void ClipPlayer::Play(std::string_view name) {
    // Logged before the lookup, so requests that fail or change nothing are kept as well.
    requests_.emplace_back(name);
    int index = -1;
    for (size_t i = 0; i < clips_.size(); ++i)
        if (clips_[i].name == name) index = int(i);
    if (index < 0) {
        Object().world().Warn("ANIM: '" + Object().Name() + "' has no clip named '" +
                              std::string(name) + "'");
        return;
    }
    if (playing_ == index) return;  // already playing: keep it running, no rewind
    // playing_ is reset when the clip ends, while last_ keeps naming it for CurrentClip.
    playing_ = last_ = index;
    time_ = 0;
    auto it =
        std::find_if(starts_.begin(), starts_.end(), [&](auto& p) { return p.first == name; });
    if (it == starts_.end())
        starts_.emplace_back(std::string(name), 1);
    else
        ++it->second;
    Evaluate(clips_[size_t(index)], 0);
}

void ClipPlayer::SetSpeed(std::string_view name, float speed) {
    if (Clip* c = FindClip(name))
        c->speed = speed;
    else
        Object().world().Warn("ANIM: '" + Object().Name() + "' has no clip named '" +
                              std::string(name) + "' to set the speed of");
}

float ClipPlayer::Speed(std::string_view name) const {
    const Clip* c = FindClip(name);
    return c ? c->speed : 0.0f;
}

bool ClipPlayer::IsPlaying(std::string_view name) const {
    return playing_ >= 0 && clips_[size_t(playing_)].name == name;
}

const std::string& ClipPlayer::CurrentClip() const {
    static const std::string none;
    return last_ >= 0 ? clips_[size_t(last_)].name : none;
}

int ClipPlayer::StartCount(std::string_view name) const {
    for (auto& [n, count] : starts_)
        if (n == name) return count;
    return 0;
}

void ClipPlayer::Advance(float dt) {
    if (playing_ < 0) return;
    const Clip& c = clips_[size_t(playing_)];
    // Speed scales the clip's own clock: a frame of 0.1 at speed 2 moves it by 0.2.
    time_ += dt * c.speed;
    if (c.loop && c.length > 0) {
        while (time_ >= c.length) time_ -= c.length;
    } else if (time_ >= c.length) {
        // The end pose is written before playing_ is cleared, so the objects rest exactly on it.
        time_ = c.length;
        Evaluate(c, time_);
        playing_ = -1;  // ended: the next request starts it again
        return;
    }
    Evaluate(c, time_);
}

void ClipPlayer::OnLiveChanged(bool live) {
    Object().world().TrackClip(*this, live);
    if (live && !playOnCreate.empty()) Play(playOnCreate);
}

// ---- animator --------------------------------------------------------------

void Animator::SetTrigger(std::string_view name) {
    // The list keeps every firing in order, repeats included; TriggerCount counts the matches in
    // it.
    triggers_.emplace_back(name);
    for (size_t i = 0; i < states.size(); ++i)
        if (states[i].trigger == name) {
            // Only the first matching state starts, and it takes the place of any state still
            // running.
            playing_ = int(i);
            time_ = 0;
            Apply(states[i], 0);
            break;
        }
    OnTrigger(name);
}

int Animator::TriggerCount(std::string_view name) const {
    return int(std::count(triggers_.begin(), triggers_.end(), name));
}

const AnimatorState* Animator::FindState(std::string_view trigger) const {
    for (auto& s : states)
        if (s.trigger == trigger) return &s;
    return nullptr;
}

void Animator::OnLiveChanged(bool live) {
    Object().world().TrackAnimator(*this, live);
    if (live && !playOnCreate.empty()) SetTrigger(playOnCreate);
}

// ---- sound -----------------------------------------------------------------

SoundSource::~SoundSource() {
    // The world may already be gone when a source is destroyed, so it is asked for here in a way
    // that can answer null.
    if (auto* w = World::CurrentOrNull(); w && w->audio) w->audio->SourceGone(*this);
}

void SoundSource::Play() {
    // The event is logged even without an audio device, with an empty name when the clip is unset
    // or destroyed.
    events_.push_back(
        {SoundEvent::Play, clip.IsSet() && clip.IsAlive() ? clip->Name() : "", volume_});
    if (auto* a = Object().world().audio) a->Play(*this);
}

void SoundSource::Stop() {
    events_.push_back({SoundEvent::Stop, "", volume_});
    // Forgetting the voices frees their places under the per-clip limit at once.
    voices_.clear();  // stops its one-shots as well
    if (auto* a = Object().world().audio) a->Stop(*this);
}

// Plays a clip on top of whatever the source is playing, up to kVoicesPerClip overlapping voices
// of the same clip. At the limit the new sound is dropped, or takes the oldest voice's place when
// stealOldest is set. The event is logged in either case, and capped_ counts both outcomes.
void SoundSource::PlayOneShot(const Ref<SoundClip>& oneShot, float volumeScale) {
    SoundClip& c = oneShot.get();  // an unset clip stops the handler here
    events_.push_back({SoundEvent::OneShot, c.Name(), volumeScale});
    World& w = Object().world();
    // Finished voices must go first, or they would still count towards the limit.
    PruneVoices(w.realTime());
    if (VoicesOf(c) >= kVoicesPerClip) {
        ++capped_;
        if (!stealOldest) return;
        // Voices are appended as they start and removed without reordering, so the first match is
        // the oldest. Reaching the limit means there is one to find.
        auto oldest = std::find_if(voices_.begin(), voices_.end(),
                                   [&](const Voice& v) { return v.clip == c.handle(); });
        // The id is copied out before the erase, which invalidates the iterator.
        uint64_t id = oldest->id;
        voices_.erase(oldest);
        if (w.audio) w.audio->StopVoice(*this, id);
    }
    // The end is worked out from the clip's length: one of 0.5 seconds started at 10 ends at 10.5.
    // It is kept in real time, the same clock PruneVoices is given.
    voices_.push_back({nextVoice_++, c.handle(), w.realTime(), w.realTime() + double(c.Length())});
    if (w.audio) w.audio->PlayOneShot(*this, c, volumeScale);
}

int SoundSource::VoicesOf(const SoundClip& c) const {
    return int(std::count_if(voices_.begin(), voices_.end(),
                             [&](const Voice& v) { return v.clip == c.handle(); }));
}

// A voice whose end equals now is already over and is removed.
void SoundSource::PruneVoices(double now) {
    std::erase_if(voices_, [now](const Voice& v) { return v.ends <= now; });
}

void SoundSource::SetVolume(float v) {
    // Stored and logged even without a device; with one, the device is told after the new value is
    // in place.
    volume_ = v;
    events_.push_back({SoundEvent::SetVolume, "", v});
    if (auto* a = Object().world().audio) a->VolumeChanged(*this);
}

int SoundSource::CountOf(SoundEvent::Kind kind) const {
    return int(
        std::count_if(events_.begin(), events_.end(), [&](auto& e) { return e.kind == kind; }));
}

void SoundSource::OnLiveChanged(bool live) {
    if (!live) voices_.clear();  // a hidden source falls silent, one-shots too
    // A playOnCreate source starts each time it becomes live. It goes straight to the device, so
    // these starts and stops leave no entry in events_.
    auto* a = Object().world().audio;
    if (!a) return;
    if (live && playOnCreate) a->Play(*this);
    if (!live) a->Stop(*this);
}

// Changes existing parameters only: an unknown name returns false and is not added.
bool Mixer::SetFloat(std::string_view param, float value) {
    auto it = params_.find(param);
    if (it == params_.end()) return false;
    it->second = value;
    if (auto* w = World::CurrentOrNull(); w && w->audio) w->audio->MixerChanged(*this);
    return true;
}

// On an unknown name, value is left untouched, so a caller can preset a default.
bool Mixer::GetFloat(std::string_view param, float& value) const {
    auto it = params_.find(param);
    if (it == params_.end()) return false;
    value = it->second;
    return true;
}

// ---- UI --------------------------------------------------------------------

bool Button::Press() {
    // False means the press was refused; an accepted press returns true even when no handler is
    // bound.
    if (!interactable_ || !IsLive()) return false;
    World& w = Object().world();
    std::vector<Binding> calls = bindings_;  // a handler may add bindings
    for (const Binding& b : calls) {
        // Looked up again for each binding, since an earlier handler may have destroyed a later
        // one's target.
        Script* s = b.target.TryGet();
        if (!s || !b.call) continue;
        w.Invoke(
            s, [&] { b.call(*s); }, "a button handler");
    }
    return true;
}

// The ends may come in either order: SetRange(10, 0) gives 0 to 10, and a value of 12 then becomes
// 10. The handlers are not told of that change.
void Slider::SetRange(float lo, float hi) {
    min_ = std::min(lo, hi);
    max_ = std::max(lo, hi);
    value_ = std::clamp(value_, min_, max_);
}

// Sets the clamped value without calling the handlers.
void Slider::SetValueQuiet(float v) {
    value_ = std::clamp(v, min_, max_);
}

void Slider::SetValue(float v) {
    float nv = std::clamp(v, min_, max_);
    // Compared after clamping, so pushing past the end does not call the handlers again: at a
    // maximum of 1, a slider already at 1 ignores 1.5.
    if (nv == value_) return;
    // Stored before the handlers run, so one that sets the same value again returns at once
    // instead of looping.
    value_ = nv;
    World& w = Object().world();
    // A copy, so a handler may change the bindings during the loop. Every handler gets the same
    // nv, even if an earlier one moved the slider.
    std::vector<Binding> calls = bindings_;
    for (const Binding& b : calls) {
        Script* s = b.target.TryGet();
        if (!s || !b.callFloat) continue;
        w.Invoke(
            s, [&] { b.callFloat(*s, nv); }, "a value-changed handler");
    }
}

}  // namespace gloam
