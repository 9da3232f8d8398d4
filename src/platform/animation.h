#pragma once
// Clip players and animators. Clips advance with game time; the devices
// behind them record what was played and triggered, for tests.

#include <string>
#include <string_view>
#include <vector>

#include "platform/scene.h"

namespace gloam {

struct Clip {
    std::string name;
    float length = 1.0f;  // seconds at speed 1
    float speed = 1.0f;
    bool loop = false;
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

    Clip& AddClip(std::string name, float length = 1.0f);
    const std::vector<Clip>& Clips() const { return clips_; }
    Clip* FindClip(std::string_view name);
    const Clip* FindClip(std::string_view name) const;

    // Every play request, in order, accepted or not (for tests).
    const std::vector<std::string>& PlayRequests() const { return requests_; }
    // Number of times a clip started from its beginning.
    int StartCount(std::string_view name) const;

    // Advances the playing clip by dt seconds of game time.
    void Advance(float dt);

protected:
    void OnLiveChanged(bool live) override;
    // Hook for the scene's keyframe evaluation of a clip at time t.
    virtual void Evaluate(const Clip&, float /*t*/) {}

private:
    std::vector<Clip> clips_;
    std::vector<std::string> requests_;
    std::vector<std::pair<std::string, int>> starts_;
    int playing_ = -1;
    int last_ = -1;
    float time_ = 0;
};

class Animator : public Component {
public:
    static constexpr const char* kTypeName = "animator";

    // Sets a named trigger; the animator's states react to it.
    void SetTrigger(std::string_view name);
    // Every trigger set, in order (for tests).
    const std::vector<std::string>& Triggers() const { return triggers_; }
    int TriggerCount(std::string_view name) const;

protected:
    // Hook for the scene's states (message texts, fades).
    virtual void OnTrigger(std::string_view) {}

private:
    std::vector<std::string> triggers_;
};

}  // namespace gloam
