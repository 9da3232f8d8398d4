// Directories, listing and whole-file writes for the platform's files services.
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
// Reads errno, so it must run before another call can overwrite it; WriteParts builds its message
// before closing the file for this reason.
std::string Errno(const std::string& what, const std::string& path) {
    return what + " " + path + ": " + std::strerror(errno);
}
}  // namespace

std::string FullPath(const std::string& path) {
    std::error_code ec;
    fs::path p = fs::absolute(path, ec);
    // Without a known working directory the path is still normalised, but stays relative if it
    // was.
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

bool CreateDirectories(const std::string& path, std::string* error) {
    std::error_code ec;
    fs::create_directories(path, ec);
    // The result decides, not ec, so a directory that was already there counts as success.
    if (fs::is_directory(path)) return true;
    SetError(error, "cannot create the directory " + path + ": " +
                        (ec ? ec.message() : std::string("a file is in the way")));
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
            // A mismatch goes back to the last star and lets it take one more character. For
            // "a.b.c" against "*.c", the dot at index 1 matches, 'b' fails against 'c', and the
            // retry succeeds from the dot at index 3.
            p = starP + 1;
            n = ++starN;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == '*') ++p;
    // The pattern must be used up as well: "ab" does not match "abc".
    return p == pattern.size();
}

std::vector<std::string> ListFiles(const std::string& dir, std::string_view pattern) {
    std::vector<std::string> names;
    std::error_code ec;
    // A directory that cannot be opened gives an empty list, and an error on the way ends the loop
    // with the names found so far.
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        std::error_code typeEc;
        if (!it->is_regular_file(typeEc)) continue;
        std::string name = it->path().filename().string();
        if (MatchesPattern(name, pattern)) names.push_back(std::move(name));
    }
    // Directory order is unspecified; sorting makes the result repeatable.
    std::sort(names.begin(), names.end());
    return names;
}

CreateResult CreateNewFile(const std::string& path, std::string* error) {
    // O_EXCL makes the check and the creation one step, so of two callers racing for a name only
    // one gets Created. The empty file holds the name until FillNewFile writes into it.
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0) {
        if (errno == EEXIST) return CreateResult::Exists;
        SetError(error, Errno("cannot create", path));
        return CreateResult::Failed;
    }
    ::close(fd);
    return CreateResult::Created;
}

namespace {
bool WriteParts(const std::string& path, int flags, std::initializer_list<Bytes> parts,
                std::string* error) {
    int fd = ::open(path.c_str(), flags, 0644);
    if (fd < 0) {
        SetError(error, Errno("cannot open", path));
        return false;
    }
    for (Bytes part : parts) {
        const uint8_t* p = part.data();
        size_t left = part.size();
        while (left > 0) {
            // write may take fewer bytes than asked: if 6 of 10 go out, p moves on by 6 and the
            // loop tries the remaining 4. A signal that interrupts it before any byte is written
            // just means another try.
            ssize_t n = ::write(fd, p, left);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) {
                SetError(error, Errno("cannot write", path));
                ::close(fd);
                return false;
            }
            p += n;
            left -= size_t(n);
        }
    }
    // Some file systems report a failed write only at close, so its result counts too.
    if (::close(fd) != 0) {
        SetError(error, Errno("cannot finish writing", path));
        return false;
    }
    return true;
}
}  // namespace

bool WriteWholeFile(const std::string& path, std::initializer_list<Bytes> parts,
                    std::string* error) {
    return WriteParts(path, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, parts, error);
}

bool FillNewFile(const std::string& path, std::initializer_list<Bytes> parts, std::string* error) {
    // Without O_CREAT a missing file is an error, and without O_TRUNC old bytes past the new end
    // would stay, so the file should be the empty one CreateNewFile made.
    return WriteParts(path, O_WRONLY | O_CLOEXEC, parts, error);
}

bool RemoveFile(const std::string& path) {
    return ::unlink(path.c_str()) == 0;
}

bool FileExists(const std::string& path) {
    // stat follows symbolic links, so a link whose target is gone reads as not existing.
    struct stat st;
    return ::stat(path.c_str(), &st) == 0;
}

// Neither a hard link nor a rename crosses file systems, so both paths must lie on the same one.
bool PublishFile(const std::string& from, const std::string& to, std::string* error) {
    // A hard link refuses an existing name; the file's blocks are already written.
    if (::link(from.c_str(), to.c_str()) == 0) {
        ::unlink(from.c_str());
        return true;
    }
    if (errno == EEXIST) {
        SetError(error, "cannot name " + to + ": a file of that name appeared");
        return false;
    }
    // File systems without hard links: a rename, after checking the name is free.
    if (!FileExists(to) && ::rename(from.c_str(), to.c_str()) == 0) return true;
    SetError(error, Errno("cannot name", to));
    return false;
}

}  // namespace gloam
