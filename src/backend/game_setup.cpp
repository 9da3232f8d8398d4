#include "backend/game_setup.h"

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

std::string ContentDir(const std::string& content) {
    return content.empty() ? ContentDir() : content;
}

void PrepareWorld(World& world, const std::string& content, bool adsFail) {
    auto ads = std::make_unique<LocalAds>(world);
    ads->config().failShows = adsFail;
    world.SetAds(std::move(ads));
    LoadSoundClips(world.assets(), DefaultSoundsDir(), world.log());
    LoadCaptions(world.assets(), DefaultCaptionsFile(), world.log());
    InstallPromptShortcut(world);
    SceneLoader(ContentDir(content)).Install(world);
    // Loads that fail keep the scene and show why on screen.
    world.onLoadFailed = [&world](int index, const std::vector<std::string>& problems) {
        ShowLoadErrorOverlay(world, index, problems);
    };
}

void PrepareGame(World& world, const GameOptions& o) {
    PrepareWorld(world, o.dataRoot, o.adsFail);
    // With no scene files the built-in room stands in, so the window never opens onto nothing.
    LoadStartScene(world, o.scene);
}

}  // namespace gloam
