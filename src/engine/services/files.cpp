// Directories and listing for the platform's files services.
#include "platform/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace gloam {
namespace fs = std::filesystem;

namespace {
void SetError(std::string* error, const std::string& what) {
    if (error) *error = what;
}
std::string Errno(const std::string& what, const std::string& path) {
    // Reads errno, so it has to come straight after the failing call.
    return what + " " + path + ": " + std::strerror(errno);
}
}  // namespace

// Works from the text and the current folder alone: links are not followed and the path need not
// exist.
std::string FullPath(const std::string& path) {
    std::error_code ec;
    fs::path p = fs::absolute(path, ec);
    if (ec) p = path;
    std::string s = p.lexically_normal().string();
    // "a/b/" and "a/b/.." normalise with a trailing separator; keep the plain form.
    while (s.size() > 1 && s.back() == '/') s.pop_back();
    return s;
}

bool IsDirectory(const std::string& path) {
    std::error_code ec;
    return fs::is_directory(path, ec);
}

bool CreateDirectories(const std::string& path, std::string* error, FileAccess access) {
    const mode_t mode = access == FileAccess::Private ? 0700 : 0755;
    std::string clean = path;
    while (clean.size() > 1 && clean.back() == '/') clean.pop_back();
    // The missing folders, innermost first; each made gets its mode whatever the umask.
    std::vector<std::string> missing;
    // For a/b with neither there, this collects a/b, then a, and ends at the empty parent.
    for (fs::path p = clean; !p.empty(); p = p.parent_path()) {
        struct stat st;
        if (::stat(p.c_str(), &st) == 0) break;
        missing.push_back(p.string());
        // The root is its own parent, so without this the walk would not end.
        if (p == p.parent_path()) break;
    }
    // Outermost first, as mkdir makes one level at a time.
    for (auto it = missing.rbegin(); it != missing.rend(); ++it) {
        if (::mkdir(it->c_str(), mode) != 0) {
            if (errno == EEXIST) continue;  // made meanwhile, or a file: checked below
            SetError(error, Errno("cannot create the directory", *it));
            return false;
        }
        // O_DIRECTORY and O_NOFOLLOW keep the mode change to a real folder of this name, not the
        // target of a link put there meanwhile.
        int fd = ::open(it->c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (fd >= 0) {
            ::fchmod(fd, mode);
            ::close(fd);
        }
    }
    if (IsDirectory(clean)) return true;
    SetError(error, "cannot create the directory " + path + ": a file is in the way");
    return false;
}

bool MatchesPattern(std::string_view name, std::string_view pattern) {
    // Greedy match with one backtrack point: the last '*' seen.
    size_t n = 0, p = 0, starP = std::string_view::npos, starN = 0;
    while (n < name.size()) {
        if (p < pattern.size() && (pattern[p] == '?' || pattern[p] == name[n])) {
            ++n;
            ++p;
        } else if (p < pattern.size() && pattern[p] == '*') {
            starP = p++;
            starN = n;
        } else if (starP != std::string_view::npos) {
            // Lets the last '*' take one more character and tries the rest again. With *.json and
            // a.b.json the first dot matches but b fails against j, so the star grows until it
            // holds a.b and .json fits.
            p = starP + 1;
            n = ++starN;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == '*') ++p;
    return p == pattern.size();
}

std::vector<std::string> ListFiles(const std::string& dir, std::string_view pattern) {
    std::vector<std::string> names;
    std::error_code ec;
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        std::error_code typeEc;
        // Follows links, so a link to a file is listed. The separate error code keeps one
        // unreadable entry from ending the loop.
        if (!it->is_regular_file(typeEc)) continue;
        std::string name = it->path().filename().string();
        if (MatchesPattern(name, pattern)) names.push_back(std::move(name));
    }
    // Directory order is unspecified; sorting makes the result repeatable.
    std::sort(names.begin(), names.end());
    return names;
}

bool RemoveFile(const std::string& path) {
    // Removes a link itself, not its target; a missing file gives false.
    return ::unlink(path.c_str()) == 0;
}

bool FileExists(const std::string& path) {
    struct stat st;
    // Does not follow links, so a dangling link counts as present, and so does a folder.
    return ::lstat(path.c_str(), &st) == 0;
}

}  // namespace gloam
