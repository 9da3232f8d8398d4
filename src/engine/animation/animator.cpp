// Animators: triggers start their message and fade states.
#include <algorithm>

#include "engine/core/world.h"
#include "platform/animation.h"

namespace gloam {

// Counts the trigger whether or not a state answers to it. The first state with that trigger
// replaces the one playing, and its values at time 0 are applied at once instead of on the next
// Advance.
void Animator::SetTrigger(std::string_view name) {
    triggers_.Add(std::string(name));
    auto counted = std::find_if(triggerCounts_.begin(), triggerCounts_.end(),
                                [&](auto& p) { return p.first == name; });
    if (counted == triggerCounts_.end())
        triggerCounts_.emplace_back(std::string(name), 1);
    else
        ++counted->second;
    for (size_t i = 0; i < states.size(); ++i)
        if (states[i].trigger == name) {
            playing_ = int(i);
            time_ = 0;
            Apply(states[i], 0);
            break;
        }
    // Called for unmatched names too, and after the new state is already in place.
    OnTrigger(name);
}

int Animator::TriggerCount(std::string_view name) const {
    for (auto& [n, count] : triggerCounts_)
        if (n == name) return count;
    return 0;
}

const AnimatorState* Animator::FindState(std::string_view trigger) const {
    for (auto& s : states)
        if (s.trigger == trigger) return &s;
    return nullptr;
}

// An animator that becomes live again fires its starting trigger again, which also raises that
// trigger's count.
void Animator::OnLiveChanged(bool live) {
    Object().world().TrackAnimator(*this, live);
    if (live && !playOnCreate.empty()) SetTrigger(playOnCreate);
}

}  // namespace gloam
