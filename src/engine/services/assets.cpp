/*
 * Looks up clips and mixers by name and makes one on the first request; later requests return that
 * same object, which the map owns at a fixed address.
 */
#include "engine/services/assets.h"

namespace gloam {

SoundClip* AssetStore::FindClip(std::string_view name) const {
    auto it = clips_.find(name);
    return it == clips_.end() ? nullptr : it->second.get();
}

SoundClip& AssetStore::Clip(std::string_view name) {
    if (SoundClip* c = FindClip(name)) return *c;
    auto c = std::make_unique<SoundClip>(std::string(name));
    if (home_) home_->Take(*c);
    // Bound before the move, which leaves c null; the object itself stays where it is.
    SoundClip& ref = *c;
    clips_.emplace(std::string(name), std::move(c));
    return ref;
}

Mixer* AssetStore::FindMixer(std::string_view name) const {
    auto it = mixers_.find(name);
    return it == mixers_.end() ? nullptr : it->second.get();
}

Mixer& AssetStore::GetMixer(std::string_view name) {
    if (Mixer* m = FindMixer(name)) return *m;
    auto m = std::make_unique<Mixer>(std::string(name));
    if (home_) home_->Take(*m);
    Mixer& ref = *m;
    mixers_.emplace(std::string(name), std::move(m));
    return ref;
}

}  // namespace gloam
