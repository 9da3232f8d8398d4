#pragma once
// The world's assets: sound clips and mixers by name. They outlive scene
// loads, so a mixer's volume and a loaded clip's samples stay put.

#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/handle_space.h"
#include "platform/audio.h"

namespace gloam {

class AssetStore {
public:
    // The world's handle table, which the clips and mixers made here join.
    explicit AssetStore(detail::HandleSpace* home = nullptr) : home_(home) {}
    SoundClip* FindClip(std::string_view name) const;
    // The clip of that name, created empty (silent) when the store has none yet.
    SoundClip& Clip(std::string_view name);
    Mixer* FindMixer(std::string_view name) const;
    Mixer& GetMixer(std::string_view name);
    const std::map<std::string, std::unique_ptr<SoundClip>, std::less<>>& Clips() const {
        return clips_;
    }
    const std::map<std::string, std::unique_ptr<Mixer>, std::less<>>& Mixers() const {
        return mixers_;
    }

    // What each clip sounds like in words, for captions (by clip name).
    std::map<std::string, std::string, std::less<>> captions;

private:
    detail::HandleSpace* home_;
    std::map<std::string, std::unique_ptr<SoundClip>, std::less<>> clips_;
    std::map<std::string, std::unique_ptr<Mixer>, std::less<>> mixers_;
};

}  // namespace gloam
