/*
 * Compares the game's folder with what the previous frame saw, then has the page offer new
 * screenshots and write the folder back to browser storage.
 */
#include "backend/web/web_storage.h"

#include <emscripten.h>
#include <sys/stat.h>

#include <algorithm>

#include "platform/files.h"

namespace gloam::web {

// The first call only records a baseline. A missing file has stamp 0, so creating or deleting it
// later counts as a change.
bool WebStorage::PrefsChanged() {
    struct stat st {};
    long long stamp = 0;
    if (::stat((dir_ + "/prefs.json").c_str(), &st) == 0)
        stamp = (long long)st.st_mtim.tv_sec * 1000000000LL + st.st_mtim.tv_nsec + st.st_size;
    bool changed = prefsStamp_ >= 0 && stamp != prefsStamp_;
    prefsStamp_ = stamp;
    return changed;
}

std::vector<std::string> WebStorage::NewScreenshots() {
    // The binary search below needs this list sorted by name.
    std::vector<std::string> now = ListFiles(dir_ + "/screenshots", "*");
    std::vector<std::string> added;
    if (shotsListed_)
        for (const std::string& n : now)
            if (!std::binary_search(knownShots_.begin(), knownShots_.end(), n)) added.push_back(n);
    knownShots_ = std::move(now);
    shotsListed_ = true;
    return added;
}

void WebStorage::AfterFrame() {
    // Both checks run before either result is used, since each also moves its own baseline
    // forward.
    bool changed = PrefsChanged();
    std::vector<std::string> shots = NewScreenshots();
    for (const std::string& name : shots) {
        std::string path = dir_ + "/screenshots/" + name;
        // The page lists it and offers the file as a download.
        EM_ASM({ Module.gloamOfferFile(UTF8ToString($0)); }, path.c_str());
    }
    if (changed || !shots.empty()) EM_ASM({ Module.gloamSyncStorage(); });
}

}  // namespace gloam::web
