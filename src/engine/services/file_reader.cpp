// Bounded reads: every file the game reads is opened here, checked to be a
// regular file within its kind's limit before a byte is read.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "engine/services/file_types.h"
#include "platform/files.h"

namespace gloam {

namespace {
void SetError(std::string* error, const std::string& what) {
    if (error) *error = what;
}
}  // namespace

FileReader::~FileReader() {
    if (fd_ >= 0) ::close(fd_);
}

ReadResult FileReader::Open(const std::string& path, const FileKind& kind, std::string* error) {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    // Non-blocking, so a pipe with no writer returns at once instead of waiting in open.
    int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        int e = errno;
        struct stat st;
        if (e != ENOENT && ::stat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) {
            SetError(error, NotRegular(st.st_mode));  // a socket cannot be opened at all
            return ReadResult::Refused;
        }
        SetError(error, std::strerror(e));
        return e == ENOENT || e == ENOTDIR ? ReadResult::Missing : ReadResult::Failed;
    }
    struct stat st;
    if (::fstat(fd, &st) != 0) {
        SetError(error, std::strerror(errno));
        ::close(fd);
        return ReadResult::Failed;
    }
    if (!S_ISREG(st.st_mode)) {
        SetError(error, NotRegular(st.st_mode));
        ::close(fd);
        return ReadResult::Refused;
    }
    if (uint64_t(st.st_size) > kind.limit) {
        SetError(error, TooLarge(uint64_t(st.st_size), kind));
        ::close(fd);
        return ReadResult::Refused;
    }
    fd_ = fd;
    size_ = uint64_t(st.st_size);
    limit_ = kind.limit;
    kind_ = kind.name;
    return ReadResult::Read;
}

ReadResult FileReader::ReadAll(std::string& out, std::string* error) {
    if (fd_ < 0) {
        SetError(error, "not open");
        return ReadResult::Failed;
    }
    // One byte past the size, so a file that grew since it was opened is read
    // on, up to the limit and never past it.
    std::string data(size_t(std::min(size_ + 1, limit_ + 1)), '\0');
    size_t got = 0;
    for (;;) {
        if (got > limit_) {
            SetError(error, TooLarge(got, FileKind{kind_, limit_}));
            return ReadResult::Refused;
        }
        if (got == data.size())
            data.resize(size_t(std::min<uint64_t>(limit_ + 1, uint64_t(data.size()) * 2 + 4096)));
        ssize_t n = ::read(fd_, data.data() + got, data.size() - got);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            SetError(error, std::strerror(errno));
            return ReadResult::Failed;
        }
        if (n == 0) break;
        got += size_t(n);
    }
    data.resize(got);
    out = std::move(data);
    return ReadResult::Read;
}

ReadResult ReadWholeFile(const std::string& path, const FileKind& kind, std::string& out,
                         std::string* error) {
    FileReader f;
    ReadResult r = f.Open(path, kind, error);
    return r == ReadResult::Read ? f.ReadAll(out, error) : r;
}

}  // namespace gloam
