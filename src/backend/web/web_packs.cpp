#include "backend/web/web_packs.h"

#include <emscripten.h>

#include <filesystem>
#include <utility>

#include "engine/core/world.h"
#include "engine/scene/loader.h"
#include "engine/services/assets.h"
#include "engine/services/prefs_store.h"
#include "engine/services/sound_files.h"

namespace gloam::web {
namespace {

bool PacksIn(int buildIndex) {
    return EM_ASM_INT({ return Module.gloamPacksIn($0) ? 1 : 0; }, buildIndex) != 0;
}

// Starts fetching a scene's packs (those not in or on their way).
void FetchPacks(int buildIndex) {
    EM_ASM({ Module.gloamFetchPacks($0); }, buildIndex);
}

}  // namespace

ContentPacks::ContentPacks(World& world, std::string dataDir, std::string soundsDir)
    : world_(world), dataDir_(std::move(dataDir)), soundsDir_(std::move(soundsDir)) {
    shown_ = world.activeBuildIndex();
    world.SetSceneSource([this](World& w, int buildIndex) { return Load(w, buildIndex); });
}

bool ContentPacks::Load(World& world, int buildIndex) {
    if (!PacksIn(buildIndex)) {
        // Not yet: the scene on screen stays (its index too) until the packs are in.
        held_ = buildIndex;
        world.SetActiveBuildIndex(shown_);
        FetchPacks(buildIndex);
        EM_ASM({ Module.gloamShowWaiting(true); });
        return true;
    }
    ReadArrivedClips();
    return SceneLoader(dataDir_).LoadIndex(world, buildIndex);
}

void ContentPacks::ReadArrivedClips() {
    namespace fs = std::filesystem;
    std::error_code ec;
    AssetStore& store = world_.assets();
    for (fs::directory_iterator it(soundsDir_, ec), end; !ec && it != end; it.increment(ec)) {
        const fs::path& p = it->path();
        if (p.extension() != ".wav" && p.extension() != ".ogg") continue;
        std::string name = p.stem().string();
        if (const SoundClip* had = store.FindClip(name); had && !had->samples.empty()) continue;
        SoundClip read(name);
        std::string error;
        if (!ReadSoundFile(p.string(), read, error)) {
            world_.Warn("SOUND: cannot read " + p.string() + ": " + error);
            continue;
        }
        SoundClip& clip = store.Clip(name);
        clip.samples = std::move(read.samples);
        clip.channels = read.channels;
        clip.sampleRate = read.sampleRate;
    }
}

void ContentPacks::BeforeFrame() {
    if (held_ >= 0 && PacksIn(held_)) {
        EM_ASM({ Module.gloamShowWaiting(false); });
        world_.RequestLoad(held_);
        held_ = -1;
    }
    shown_ = world_.activeBuildIndex();
    if (shown_ != fetched_ && shown_ >= 0) {
        fetched_ = shown_;
        // The next level (from the menu, the first) comes down while this one is played;
        // clips the game names in code (footsteps, stings) come with the first. The menu
        // also fetches the level Continue goes to.
        FetchPacks(shown_ + 1);
        int reached = 0;
        if (shown_ == 0 && world_.prefs().GetInt("Level", reached) && reached > 1)
            FetchPacks(reached);
    }
}

}  // namespace gloam::web
