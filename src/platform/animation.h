#pragma once
// Clip players and animators. Clips advance with game time; the devices
// behind them record what was played and triggered, for tests.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/recent_log.h"
#include "platform/scene.h"

namespace gloam {

// What a clip track drives on its target object.
enum class ClipProperty { Position, Rotation, Scale, Active };

// One keyframe. Position and scale use `value`; rotation uses `value` as
// local Euler angles in degrees; active uses `on` (held until the next key).
struct ClipKey {
    float time = 0;
    Vec3 value{};
    bool on = true;
};

// Keyframes on one property of the player's object ("" path) or of a
// descendant named by a '/'-separated path.
struct ClipTrack {
    std::string path;
    ClipProperty property = ClipProperty::Position;
    std::vector<ClipKey> keys;  // by time
};

struct Clip {
    std::string name;
    float length = 1.0f;  // seconds at speed 1
    float speed = 1.0f;
    bool loop = false;
    std::vector<ClipTrack> tracks;
};

class ClipPlayer : public Component {
public:
    static constexpr const char* kTypeName = "clip_player";

    // Plays a named clip from its start. A request for the clip already
    // playing keeps it running without rewinding. Unknown names are logged.
    void Play(std::string_view name);
    // Sets the playback speed of a named clip.
    void SetSpeed(std::string_view name, float speed);
    float Speed(std::string_view name) const;

    bool IsPlaying() const { return playing_ >= 0; }
    bool IsPlaying(std::string_view name) const;
    // Seconds into the playing clip (or the last one played).
    float ClipTime() const { return time_; }
    const std::string& CurrentClip() const;

    // A clip started whenever the player comes alive (a swinging lamp), or "".
    std::string playOnCreate;

    Clip& AddClip(std::string name, float length = 1.0f);
    const std::vector<Clip>& Clips() const { return clips_; }
    Clip* FindClip(std::string_view name);
    const Clip* FindClip(std::string_view name) const;

    // The recent play requests, in order, accepted or not (for tests), and
    // how many there were in all.
    std::vector<std::string> PlayRequests() const { return requests_.Entries(); }
    std::uint64_t PlayRequestCount() const { return requests_.Total(); }
    // Number of times a clip started from its beginning.
    int StartCount(std::string_view name) const;

    // Advances the playing clip by dt seconds of game time.
    void Advance(float dt);

protected:
    void OnLiveChanged(bool live) override;
    // Applies the clip's keyframes at time t to the object and its descendants.
    virtual void Evaluate(const Clip& clip, float t);

private:
    std::vector<Clip> clips_;
    RecentLog<std::string> requests_;
    std::vector<std::pair<std::string, int>> starts_;
    int playing_ = -1;
    int last_ = -1;
    float time_ = 0;
};

// A state an animator plays when its trigger is set: a message (a text
// label's alpha rises, holds and falls, optionally with new text) or a fade
// of an image's alpha (the screen going to black).
struct AnimatorState {
    enum class Kind { Message, Fade } kind = Kind::Message;
    std::string trigger;
    std::string target;     // path of the object with the text or image; "" is the animator's own
    std::string text;       // messages: replaces the label's text when set
    float fadeIn = 0.25f;   // seconds
    float duration = 2.0f;  // seconds fully shown (messages) or of the fade (fades)
    float fadeOut = 0.5f;   // seconds, messages
    float from = 0.0f;      // fades: alpha at the start and at the end
    float to = 1.0f;
};

class Animator : public Component {
public:
    static constexpr const char* kTypeName = "animator";

    // Sets a named trigger; the state with that trigger starts from its beginning.
    void SetTrigger(std::string_view name);
    // The recent triggers set, in order (for tests), and how many times in
    // all one was set.
    std::vector<std::string> Triggers() const { return triggers_.Entries(); }
    int TriggerCount(std::string_view name) const;

    std::vector<AnimatorState> states;
    // A trigger set whenever the animator comes alive (a level's title), or "".
    std::string playOnCreate;
    const AnimatorState* FindState(std::string_view trigger) const;
    // The state playing now, or null.
    const AnimatorState* Playing() const {
        return playing_ >= 0 ? &states[size_t(playing_)] : nullptr;
    }
    // Advances the playing state by dt seconds of game time.
    void Advance(float dt);

protected:
    void OnLiveChanged(bool live) override;
    // Hook for subclasses that react to triggers in their own way.
    virtual void OnTrigger(std::string_view) {}

private:
    void Apply(const AnimatorState& s, float t);
    RecentLog<std::string> triggers_;
    std::vector<std::pair<std::string, int>> triggerCounts_;  // one per name ever set
    int playing_ = -1;
    float time_ = 0;
};

}  // namespace gloam
