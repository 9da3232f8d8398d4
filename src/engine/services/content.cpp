#include "engine/services/content.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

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
    std::string found = Beside("sounds", ".");
    return found.empty() ? std::string(GLOAM_DEV_SOUNDS_DIR) : found;
}

namespace {

bool Within(const fs::path& root, const fs::path& p) {
    auto r = root.begin(), q = p.begin();
    for (; r != root.end() && !r->empty(); ++r, ++q)
        if (q == p.end() || *q != *r) return false;
    return true;
}

}  // namespace

std::string OutsideContent(const std::string& root, const std::string& path) {
    std::error_code ec;
    fs::path base = fs::absolute(root.empty() ? "." : root, ec).lexically_normal();
    fs::path written = fs::absolute(path, ec).lexically_normal();
    if (ec || !Within(base, written)) return {};
    fs::path realBase = fs::weakly_canonical(base, ec);
    if (ec) return {};
    fs::path real = fs::weakly_canonical(written, ec);
    if (ec) return "cannot be resolved (" + ec.message() + ")";
    if (Within(realBase, real)) return {};
    return "resolves to " + real.string() + ", outside the content folder " + realBase.string();
}

bool HasControlCharacter(std::string_view name) {
    for (unsigned char c : name)
        if (c < 0x20 || c == 0x7f) return true;
    return false;
}

}  // namespace gloam
