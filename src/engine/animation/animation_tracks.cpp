// Keyframe evaluation of clips and the animator's message and fade states.
#include <algorithm>

#include "engine/core/world.h"
#include "platform/animation.h"
#include "platform/ui.h"

namespace gloam {
namespace {

// An empty path means the object itself; a path that finds nothing gives null, and the callers
// then skip the target.
GameObject* TargetOf(GameObject& self, const std::string& path) {
    if (path.empty()) return &self;
    return self.FindPath(path).TryGet();
}

// Index of the last key at or before t (keys are sorted by time).
size_t KeyBefore(const std::vector<ClipKey>& keys, float t) {
    // Finds the first key after t, so the one before it is the answer: with keys at 0, 1 and 2, t
    // = 1 gives index 1. A t before the first key also gives index 0, so callers must compare the
    // times themselves.
    auto it = std::upper_bound(keys.begin(), keys.end(), t,
                               [](float v, const ClipKey& k) { return v < k.time; });
    return it == keys.begin() ? 0 : size_t(it - keys.begin()) - 1;
}

void ApplyTrack(GameObject& target, const ClipTrack& track, float t) {
    const auto& keys = track.keys;
    if (keys.empty()) return;
    size_t i = KeyBefore(keys, t);
    const ClipKey& a = keys[i];
    if (track.property == ClipProperty::Active) {
        if (t >= a.time) target.SetActive(a.on);  // before the first key it stays as it was
        return;
    }
    float f = 0;
    const ClipKey* b = &a;
    // Before the first key or after the last, b stays equal to a, and the blend below simply holds
    // that key's value.
    if (i + 1 < keys.size() && t > a.time) {
        b = &keys[i + 1];
        float span = b->time - a.time;
        // Two keys at the same time have no span to divide by, so the later one is taken outright.
        f = span > 0 ? Clamp01((t - a.time) / span) : 1.0f;
    }
    switch (track.property) {
        case ClipProperty::Position:
            target.SetLocalPosition(a.value + (b->value - a.value) * f);
            break;
        case ClipProperty::Scale:
            target.SetLocalScale(a.value + (b->value - a.value) * f);
            break;
        case ClipProperty::Rotation:
            // The keys hold Euler angles; both are made into orientations first, and the blend
            // runs between those.
            target.SetLocalRotation(Slerp(Quat::Euler(a.value), Quat::Euler(b->value), f));
            break;
        case ClipProperty::Active:
            break;
    }
}

}  // namespace

void ClipPlayer::Evaluate(const Clip& clip, float t) {
    for (const ClipTrack& track : clip.tracks)
        if (GameObject* target = TargetOf(Object(), track.path)) ApplyTrack(*target, track, t);
}

void Animator::Advance(float dt) {
    if (playing_ < 0) return;
    const AnimatorState& s = states[size_t(playing_)];
    time_ += dt;
    // Applied before the end test, so the step that passes the end still writes the final value.
    Apply(s, time_);
    float end =
        s.kind == AnimatorState::Kind::Message ? s.fadeIn + s.duration + s.fadeOut : s.duration;
    if (time_ >= end) playing_ = -1;  // the last value stays (a faded screen stays black)
}

void Animator::Apply(const AnimatorState& s, float t) {
    GameObject* target = TargetOf(Object(), s.target);
    if (!target) return;
    if (s.kind == AnimatorState::Kind::Fade) {
        float f = s.duration > 0 ? Clamp01(t / s.duration) : 1.0f;
        if (Image* img = target->FindPtr<Image>()) img->alpha = s.from + (s.to - s.from) * f;
        return;
    }
    TextLabel* label = target->FindPtr<TextLabel>();
    if (!label) return;
    // SetTrigger passes exactly 0, so the text is set as the state starts, and later steps change
    // only the alpha.
    if (t == 0 && !s.text.empty()) label->SetText(s.text);
    float alpha;
    // With fadeIn 0.5, duration 2 and fadeOut 0.5, alpha is 0.5 at t = 0.25, 1 at t = 1 and 0.5
    // again at t = 2.75.
    if (t < s.fadeIn)
        alpha = s.fadeIn > 0 ? t / s.fadeIn : 1.0f;
    else if (t < s.fadeIn + s.duration)
        alpha = 1.0f;
    else
        alpha = s.fadeOut > 0 ? Clamp01(1.0f - (t - s.fadeIn - s.duration) / s.fadeOut) : 0.0f;
    label->alpha = alpha;
}

}  // namespace gloam
