#pragma once
// The page's persistent folder: IndexedDB behind Emscripten's file system.
// Loaded once before the game starts; after any frame that changed the
// preferences file or added a screenshot, written back to the browser's
// storage. New screenshots are offered to the player as downloads.

#include <string>
#include <vector>

namespace gloam::web {

inline constexpr const char* kDataDir = "/gloam";

class WebStorage {
public:
    explicit WebStorage(std::string dir) : dir_(std::move(dir)) {}
    // After each frame: syncs when something the game keeps has changed.
    void AfterFrame();

private:
    bool PrefsChanged();
    std::vector<std::string> NewScreenshots();

    std::string dir_;
    long long prefsStamp_ = -1;
    std::vector<std::string> knownShots_;
    bool shotsListed_ = false;
};

}  // namespace gloam::web
