// Safe writes: every file the game writes is made here, under an exclusive
// temporary name, and renamed into place once whole and synced.
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <random>

#include "engine/services/file_types.h"
#include "platform/files.h"

namespace gloam {
namespace fs = std::filesystem;

namespace {

void SetError(std::string* error, const std::string& what) {
    if (error) *error = what;
}
// Reads errno, so it must run before any cleanup call that could change it; the failing paths
// therefore set their message before they close or unlink.
std::string Errno(const std::string& what, const std::string& path) {
    return what + " " + path + ": " + std::strerror(errno);
}

mode_t FileMode(FileAccess access) {
    return access == FileAccess::Private ? 0600 : 0644;
}

// Six letters no other writer can guess; O_EXCL makes the name ours anyway.
std::string RandomPart() {
    static const char kLetters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    static std::atomic<uint64_t> counter{0};
    // Each thread has its own generator, so no lock is needed. The counter goes into the seed's
    // upper half to help set apart threads that start at the same tick.
    thread_local std::mt19937_64 random(
        std::random_device{}() ^
        uint64_t(std::chrono::steady_clock::now().time_since_epoch().count()) ^
        (counter.fetch_add(1) << 32));
    std::string s(6, 'a');
    // The size less one leaves out the string's terminating zero, so the index runs from 0 to 61.
    for (char& c : s) c = kLetters[random() % (sizeof kLetters - 1)];
    return s;
}

std::string FolderOf(const std::string& path) {
    std::string dir = fs::path(path).parent_path().string();
    // A bare name such as "save.json" has an empty parent, which stands for the current folder.
    return dir.empty() ? "." : dir;
}

// Makes a new name in the folder last through a crash. Failure is not reported, as the file is
// already in place by then.
void SyncFolder(const std::string& dir) {
    int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

bool Alive(long long pid) {
    // Signal 0 delivers nothing and only tests that the process exists; EPERM means it does, under
    // another user. Zero and negative numbers are kept out because kill takes them as process
    // groups.
    return pid > 0 && pid <= INT32_MAX && (::kill(pid_t(pid), 0) == 0 || errno == EPERM);
}

}  // namespace

NewFile::NewFile(NewFile&& other) noexcept
    : fd_(other.fd_), path_(std::move(other.path_)), temp_(std::move(other.temp_)) {
    // The source gives up both the descriptor and the temporary name, or its destructor would
    // close and delete the file that now belongs here.
    other.fd_ = -1;
    other.temp_.clear();
}

NewFile& NewFile::operator=(NewFile&& other) noexcept {
    if (this != &other) {
        Abandon();
        fd_ = other.fd_;
        path_ = std::move(other.path_);
        temp_ = std::move(other.temp_);
        other.fd_ = -1;
        other.temp_.clear();
    }
    return *this;
}

NewFile::~NewFile() {
    Abandon();
}

// Drops an unfinished file: closes it and removes its temporary name, never touching path_. After
// a successful Finish both fields are empty, so the destructor's call does nothing.
void NewFile::Abandon() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    if (!temp_.empty()) ::unlink(temp_.c_str());
    temp_.clear();
}

// O_EXCL and O_NOFOLLOW: nothing already at the name, a link least of all, is
// opened. Its permissions are set after, so the umask has no say.
int NewFile::Open(const std::string& temp, FileAccess access, std::string* error) {
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) {
        int e = errno;
        // A taken name gets no message, because the callers handle it: Create tries another name
        // and Reserve returns Exists.
        if (e != EEXIST) SetError(error, Errno("cannot create", temp));
        return -e;
    }
    if (::fchmod(fd, FileMode(access)) != 0) {
        SetError(error, Errno("cannot set the permissions of", temp));
        ::close(fd);
        ::unlink(temp.c_str());
        // A fixed code whatever the cause; it only has to differ from EEXIST, so that Create stops
        // trying.
        return -EPERM;
    }
    fd_ = fd;
    temp_ = temp;
    return fd;
}

bool NewFile::Create(const std::string& path, FileAccess access, std::string* error) {
    Abandon();
    path_ = path;
    // The temporary file sits beside its target, so naming it stays within one folder. For
    // "save.json" and process 4321 the name is like "save.json.tmp4321-aB3xYz";
    // RemoveDeadWritersFiles reads the process number back out.
    const std::string stem = path + ".tmp" + std::to_string(::getpid()) + "-";
    for (int attempt = 0; attempt < 100; ++attempt) {
        int r = Open(stem + RandomPart(), access, error);
        if (r >= 0) return true;
        if (r != -EEXIST) return false;
    }
    SetError(error, "cannot create a temporary file beside " + path + ": every name was taken");
    return false;
}

// Uses one fixed name per target, so a second writer of the same path gets Exists instead of a
// file of its own. RemoveDeadWritersFiles does not match ".part" names.
NewFile::Reserved NewFile::Reserve(const std::string& path, FileAccess access, std::string* error) {
    Abandon();
    path_ = path;
    int r = Open(path + ".part", access, error);
    return r >= 0 ? Reserved::Created : r == -EEXIST ? Reserved::Exists : Reserved::Failed;
}

bool NewFile::Write(Bytes data, std::string* error) {
    if (fd_ < 0) {
        SetError(error, "cannot write " + path_ + ": it is not open");
        return false;
    }
    const uint8_t* p = data.data();
    size_t left = data.size();
    // write may take only part of the data, so the loop goes on from where it stopped. Empty data
    // succeeds without a call.
    while (left > 0) {
        ssize_t n = ::write(fd_, p, left);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            // A return of 0 sets no errno, so one is supplied for the message.
            if (n == 0) errno = ENOSPC;
            SetError(error, Errno("cannot write", path_));
            return false;
        }
        p += n;
        left -= size_t(n);
    }
    return true;
}

bool NewFile::Write(std::string_view text, std::string* error) {
    return Write(Bytes(reinterpret_cast<const uint8_t*>(text.data()), text.size()), error);
}

bool NewFile::Replace(std::string* error, Durability durability) {
    return Finish(true, error, durability);
}

bool NewFile::Publish(std::string* error, Durability durability) {
    return Finish(false, error, durability);
}

// The order matters: contents are synced and closed before the file gets its final name, so with
// Synced a crash should not leave that name on half-written data. Each failure abandons the
// temporary file.
bool NewFile::Finish(bool replace, std::string* error, Durability durability) {
    if (fd_ < 0) {
        SetError(error, "cannot finish " + path_ + ": it is not open");
        return false;
    }
    const bool sync = durability == Durability::Synced;
    bool ok = !sync || ::fsync(fd_) == 0;
    if (!ok) SetError(error, Errno("cannot write", path_));
    // close can report a late write error. The descriptor is forgotten either way, as it must not
    // be closed twice.
    if (::close(fd_) != 0 && ok) {
        SetError(error, Errno("cannot finish writing", path_));
        ok = false;
    }
    fd_ = -1;
    if (!ok) {
        Abandon();
        return false;
    }
    struct stat st;
    // lstat looks at a link itself, not its target. Folders, pipes and devices are refused here
    // for both Replace and Publish.
    bool taken = ::lstat(path_.c_str(), &st) == 0;
    if (taken && !S_ISREG(st.st_mode) && !S_ISLNK(st.st_mode)) {
        SetError(error, "cannot write " + path_ + ": it is " + NotRegular(st.st_mode) +
                            ", and is left alone");
        Abandon();
        return false;
    }
    if (replace) {
        // rename replaces whatever name is there, a link itself rather than what it points to.
        if (::rename(temp_.c_str(), path_.c_str()) != 0) {
            SetError(error, Errno("cannot name", path_));
            Abandon();
            return false;
        }
    } else if (::link(temp_.c_str(), path_.c_str()) == 0) {
        // A hard link refuses any existing name; the file's blocks are already written.
        ::unlink(temp_.c_str());
    } else if (errno == EEXIST) {
        SetError(error, "cannot name " + path_ + ": a file of that name appeared");
        Abandon();
        return false;
    } else if (taken || ::rename(temp_.c_str(), path_.c_str()) != 0) {
        // File systems without hard links: a rename, after checking the name is free.
        SetError(error, taken ? "cannot name " + path_ + ": a file of that name appeared"
                              : Errno("cannot name", path_));
        Abandon();
        return false;
    }
    // The temporary name no longer exists, so Abandon must have nothing left to unlink.
    temp_.clear();
    if (sync) SyncFolder(FolderOf(path_));
    return true;
}

bool WriteWholeFile(const std::string& path, std::initializer_list<Bytes> parts, std::string* error,
                    FileAccess access, Durability durability) {
    // On an early return the destructor removes the temporary file, and whatever stood at the path
    // stays as it was.
    NewFile f;
    if (!f.Create(path, access, error)) return false;
    for (Bytes part : parts)
        if (!f.Write(part, error)) return false;
    return f.Replace(error, durability);
}

int OpenForAppending(const std::string& path, FileAccess access, std::string* error) {
    // O_NONBLOCK keeps the open from waiting forever on a pipe that has no reader; it is taken off
    // again once the file proves regular.
    const int flags = O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC;
    int fd = ::open(path.c_str(), flags, FileMode(access));
    if (fd < 0 && errno == ELOOP) {
        // A link at the name: it goes, and a file of our own takes its place.
        if (::unlink(path.c_str()) == 0)
            fd = ::open(path.c_str(), flags | O_EXCL, FileMode(access));
    }
    if (fd < 0) {
        struct stat st;
        if (errno != ENOENT && ::lstat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode))
            SetError(error, "cannot write " + path + ": it is " + NotRegular(st.st_mode));
        else
            SetError(error, Errno("cannot open", path));
        return -1;
    }
    // Checks the descriptor rather than the name, which could point to something else by now. A
    // device, or a pipe with a reader, opens without error and is caught here.
    struct stat st;
    if (::fstat(fd, &st) != 0) {
        SetError(error, Errno("cannot open", path));
        ::close(fd);
        return -1;
    }
    if (!S_ISREG(st.st_mode)) {
        SetError(error, "cannot write " + path + ": it is " + NotRegular(st.st_mode));
        ::close(fd);
        return -1;
    }
    ::fchmod(fd, FileMode(access));
    ::fcntl(fd, F_SETFL, O_APPEND);  // blocking again, as writes to a file are
    return fd;
}

void RemoveDeadWritersFiles(const std::string& path) {
    const std::string prefix = fs::path(path).filename().string() + ".tmp";
    std::error_code ec;
    for (fs::directory_iterator it(FolderOf(path), ec), end; !ec && it != end; it.increment(ec)) {
        std::string name = it->path().filename().string();
        if (name.size() <= prefix.size() || name.compare(0, prefix.size(), prefix) != 0) continue;
        // NAME.tmpPID, or NAME.tmpPID-XXXXXX
        long long pid = 0;
        size_t i = prefix.size();
        // Stopping at INT32_MAX keeps a long row of digits from overflowing pid.
        for (; i < name.size() && name[i] >= '0' && name[i] <= '9' && pid < INT32_MAX; ++i)
            pid = pid * 10 + (name[i] - '0');
        // At least one digit is needed, followed by the end or a dash: "save.json.tmp4321-aB3xYz"
        // gives 4321, while "save.json.tmpl" is left alone.
        if (i == prefix.size() || (i < name.size() && name[i] != '-')) continue;
        // This process counts as alive, so its own writes in progress are kept.
        if (!Alive(pid)) ::unlink(it->path().c_str());
    }
}

}  // namespace gloam
