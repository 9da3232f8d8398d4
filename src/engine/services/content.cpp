/*
 * Works out which folders the game reads content and sounds from, and tells whether a path named
 * by content leaves its folder through a link. The folder searches try an explicit setting, then
 * places near the executable, then a path built into the program. The containment test walks the
 * written names one at a time and resolves the whole path only when a link or a ".." turns up.
 */
#include "engine/services/content.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <vector>

namespace gloam {
namespace {

namespace fs = std::filesystem;

std::string& ExplicitContent() {
    static std::string dir;
    return dir;
}

// The first folder holding `probe`: beside the executable, then under the
// install prefix; empty when neither does.
std::string Beside(const std::string& leaf, const std::string& probe) {
    std::string exe = ExecutableDir();
    if (exe.empty()) return {};
    std::error_code ec;
    for (const fs::path& dir : {fs::path(exe) / leaf, fs::path(exe) / GLOAM_INSTALL_SHARE / leaf})
        if (fs::exists(dir / probe, ec)) return fs::weakly_canonical(dir, ec).string();
    return {};
}

}  // namespace

std::string ExecutableDir() {
    std::error_code ec;
    // Linux's link to the running program; where it cannot be read the result is empty and the
    // search near the executable finds nothing.
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    return ec ? std::string() : exe.parent_path().string();
}

void SetContentDir(std::string dir) {
    ExplicitContent() = std::move(dir);
}

std::string ContentDir() {
    if (!ExplicitContent().empty()) return ExplicitContent();
    std::string found = Beside("data", "scenes/index.json");
    return found.empty() ? std::string(GLOAM_DEV_DATA_DIR) : found;
}

std::string SoundsDir() {
    if (const char* d = std::getenv("GLOAM_SOUNDS_DIR"); d && *d) return d;
    // The probe "." asks only that the folder exists, while the data folder must hold its scene
    // list.
    std::string found = Beside("sounds", ".");
    return found.empty() ? std::string(GLOAM_DEV_SOUNDS_DIR) : found;
}

namespace {

// Whether `p` starts with the names of `root` (ignoring "." and doubled slashes).
bool Within(const fs::path& root, const fs::path& p) {
    auto q = p.begin();
    auto skip = [&] {
        while (q != p.end() && (q->empty() || *q == ".")) ++q;
    };
    for (const fs::path& r : root) {
        // A trailing slash gives a path an empty last name, which must not count.
        if (r.empty() || r == ".") continue;
        skip();
        // Compares whole names, so /g/data2 is not within /g/data.
        if (q == p.end() || *q != r) return false;
        ++q;
    }
    return true;
}

// The names of `p` below `root`, which `p` lies within.
std::vector<fs::path> Below(const fs::path& root, const fs::path& p) {
    // For root /g/data and p /g/data/scenes/a.json this counts "/", "g" and "data", leaving scenes
    // and a.json.
    size_t skip = 0;
    for (const fs::path& r : root)
        if (!r.empty() && r != ".") ++skip;
    std::vector<fs::path> names;
    for (const fs::path& q : p) {
        if (q.empty() || q == ".") continue;
        if (skip > 0)
            --skip;
        else
            names.push_back(q);
    }
    return names;
}

}  // namespace

ContentRoot::ContentRoot(const std::string& root) {
    std::error_code ec;
    base_ = fs::absolute(root.empty() ? "." : root, ec).lexically_normal();
}

std::string ContentRoot::Outside(const std::string& path) const {
    std::error_code ec;
    fs::path written = fs::absolute(path, ec);
    if (ec) return {};
    if (!Within(base_, written) && !Within(base_, written.lexically_normal())) return {};
    // Below the folder, a path of plain names that are no links stays inside it.
    bool plain = Within(base_, written);
    fs::path at = base_;
    std::vector<fs::path> names = plain ? Below(base_, written) : std::vector<fs::path>{};
    for (size_t i = 0; i < names.size(); ++i) {
        if (names[i] == "..") {
            plain = false;
            break;
        }
        at /= names[i];
        bool folder = i + 1 < names.size();
        // Only folders are remembered, since many files share them; the last name is checked on
        // every call.
        if (folder && std::find(plain_.begin(), plain_.end(), at) != plain_.end()) continue;
        fs::file_status st = fs::symlink_status(at, ec);
        if (ec || !fs::exists(st)) break;  // nothing there to read, nor any link further on
        if (fs::is_symlink(st)) {
            plain = false;
            break;
        }
        if (folder) plain_.push_back(at);
    }
    if (plain) return {};
    // The content folder may itself be reached through a link, so a resolved path has to be
    // compared with the resolved folder, not with base_.
    if (real_.empty()) real_ = fs::weakly_canonical(base_, ec);
    if (ec || real_.empty()) return "cannot be resolved (" + ec.message() + ")";
    fs::path real = fs::weakly_canonical(written, ec);
    if (ec) return "cannot be resolved (" + ec.message() + ")";
    if (Within(real_, real)) return {};
    return "resolves to " + real.string() + ", outside the content folder " + real_.string();
}

std::string OutsideContent(const std::string& root, const std::string& path) {
    return ContentRoot(root).Outside(path);
}

bool HasControlCharacter(std::string_view name) {
    // Unsigned, because UTF-8 bytes above 0x7f would be negative in a signed char and pass for
    // control characters.
    for (unsigned char c : name)
        if (c < 0x20 || c == 0x7f) return true;
    return false;
}

}  // namespace gloam
