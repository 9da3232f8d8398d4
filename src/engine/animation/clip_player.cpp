// Clip players: named clips started by request, advanced each frame by the world.
#include <algorithm>

#include "engine/core/world.h"
#include "platform/animation.h"

namespace gloam {

// A name is held by one clip at most: adding it again changes the length and keeps the clip's
// tracks, speed and loop setting.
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

// Each request is recorded, even for an unknown clip or one already running, while starts_ counts
// real starts. Two calls in a row for the same clip make two requests but one start.
void ClipPlayer::Play(std::string_view name) {
    requests_.Add(std::string(name));
    int index = -1;
    for (size_t i = 0; i < clips_.size(); ++i)
        if (clips_[i].name == name) index = int(i);
    if (index < 0) {
        Object().world().Warn("ANIM: '" + Object().Name() + "' has no clip named '" +
                              std::string(name) + "'");
        return;
    }
    if (playing_ == index) return;  // already playing: keep it running, no rewind
    playing_ = last_ = index;
    time_ = 0;
    auto it =
        std::find_if(starts_.begin(), starts_.end(), [&](auto& p) { return p.first == name; });
    if (it == starts_.end())
        starts_.emplace_back(std::string(name), 1);
    else
        ++it->second;
    // Poses the objects at the clip's beginning now, without waiting for the next Advance.
    Evaluate(clips_[size_t(index)], 0);
}

void ClipPlayer::SetSpeed(std::string_view name, float speed) {
    if (Clip* c = FindClip(name))
        c->speed = speed;
    else
        Object().world().Warn("ANIM: '" + Object().Name() + "' has no clip named '" +
                              std::string(name) + "' to set the speed of");
}

// An unknown clip reads as speed 0, the same as a clip set to 0.
float ClipPlayer::Speed(std::string_view name) const {
    const Clip* c = FindClip(name);
    return c ? c->speed : 0.0f;
}

bool ClipPlayer::IsPlaying(std::string_view name) const {
    return playing_ >= 0 && clips_[size_t(playing_)].name == name;
}

// Names the clip started last, even after it has ended, because last_ is not cleared when playing_
// is. Empty until a first clip starts.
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
    time_ += dt * c.speed;
    // Subtracting the length keeps the overshoot: at length 2, time 2.2 becomes 0.2. A looping
    // clip of length 0 goes to the other branch and ends, as subtracting 0 would never finish.
    if (c.loop && c.length > 0) {
        while (time_ >= c.length) time_ -= c.length;
    } else if (time_ >= c.length) {
        // Clamped so that the final pose is the one at the clip's exact end, however long the last
        // frame was.
        time_ = c.length;
        Evaluate(c, time_);
        playing_ = -1;  // ended: the next request starts it again
        return;
    }
    Evaluate(c, time_);
}

// Tracking comes first, then the starting clip is requested each time the player becomes live.
void ClipPlayer::OnLiveChanged(bool live) {
    Object().world().TrackClip(*this, live);
    if (live && !playOnCreate.empty()) Play(playOnCreate);
}

}  // namespace gloam
