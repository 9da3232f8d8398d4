#include "game_setup.h"

#include <memory>
#include <string>
#include <vector>

#include "backend/ads/local_ads.h"
#include "backend/sample_room.h"
#include "engine/scene/loader.h"
#include "engine/services/content.h"
#include "engine/services/sound_files.h"
#include "engine/ui/captions.h"
#include "engine/ui/load_error_overlay.h"
#include "engine/ui/prompt_shortcut.h"

namespace gloam {
namespace {

// Loads the starting scene; with no scene files the built-in room stands in,
// so the window never opens onto nothing.
void StartScene(World& world, const GameOptions& o) {
    SceneLoader loader(o.dataRoot.empty() ? ContentDir() : o.dataRoot);
    loader.Install(world);
    LoadStartScene(world, o.scene);
    // Later loads that fail keep the scene and show why on screen.
    world.onLoadFailed = [&world](int index, const std::vector<std::string>& problems) {
        ShowLoadErrorOverlay(world, index, problems);
    };
}

}  // namespace

void PrepareGame(World& world, const GameOptions& o) {
    auto ads = std::make_unique<LocalAds>(world);
    ads->config().failShows = o.adsFail;
    world.SetAds(std::move(ads));
    LoadSoundClips(world.assets(), DefaultSoundsDir(), world.log());
    LoadCaptions(world.assets(), DefaultCaptionsFile(), world.log());
    InstallPromptShortcut(world);
    StartScene(world, o);
}

}  // namespace gloam
