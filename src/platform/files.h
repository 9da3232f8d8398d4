#pragma once
// The persistent data directory, the editor flag and the log; directories,
// file listing, bounded reads and safe whole-file writes; jobs that run off
// the frame thread.

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace gloam {

// Where the game keeps preferences, the log and screenshots.
const std::string& PersistentDataDir();
// True in the development mode (gloam --editor).
bool IsEditor();

// Writes a line to the log (standard error and gloam.log). Safe to call
// from a background job.
void Log(std::string_view line);
void LogWarning(std::string_view line);
// A line a script writes every frame: to gloam.log only, never the terminal.
void LogDebug(std::string_view line);

// ---- Directories and files -------------------------------------------------

// The absolute, normalised form of `path` ("a/b/.." becomes "a").
std::string FullPath(const std::string& path);
bool IsDirectory(const std::string& path);

// Who may read a file or folder the game makes, whatever the umask: Private
// is the player alone (files 0600, folders 0700), Shared anyone on the
// machine (files 0644, folders 0755). Only the owner ever writes.
enum class FileAccess { Private, Shared };

// Creates `path` with any missing parents, each given `access`; an existing
// directory is fine and keeps its permissions.
bool CreateDirectories(const std::string& path, std::string* error = nullptr,
                       FileAccess access = FileAccess::Shared);
// Whether `name` matches `pattern`, where '*' matches any run of characters
// and '?' any one character; everything else matches itself.
bool MatchesPattern(std::string_view name, std::string_view pattern);
// Names of the files directly in `dir` (not in its subfolders) that match
// `pattern`, sorted. Empty when `dir` cannot be read.
std::vector<std::string> ListFiles(const std::string& dir, std::string_view pattern);
bool RemoveFile(const std::string& path);
// Whether anything, a link included (even a dangling one), is at `path`.
bool FileExists(const std::string& path);

// ---- Reading ---------------------------------------------------------------

// A kind of file the game reads, and the most bytes one may hold.
struct FileKind {
    const char* name;  // "a preferences file", for messages
    uint64_t limit;
};
namespace FileKinds {
inline constexpr FileKind Preferences{"a preferences file", uint64_t(1) << 20};
inline constexpr FileKind Settings{"a settings file", uint64_t(1) << 20};
// Scenes, prefabs and the scene list.
inline constexpr FileKind Scene{"a scene file", uint64_t(64) << 20};
inline constexpr FileKind Captions{"a captions file", uint64_t(4) << 20};
inline constexpr FileKind Walkthrough{"a walkthrough", uint64_t(16) << 20};
inline constexpr FileKind Recording{"a recording", uint64_t(256) << 20};
inline constexpr FileKind ShaderCache{"a shader cache entry", uint64_t(64) << 20};
inline constexpr FileKind Sound{"a sound", uint64_t(64) << 20};
inline constexpr FileKind Font{"a font", uint64_t(32) << 20};
inline constexpr FileKind Model{"a model", uint64_t(64) << 20};
inline constexpr FileKind Texture{"a texture", uint64_t(16) << 20};
}  // namespace FileKinds

// Missing: nothing at the name. Refused: a pipe, device, socket, folder or a
// file over its kind's limit, found without reading a byte (and without
// waiting on a pipe). Failed: the file system said no.
enum class ReadResult { Read, Missing, Refused, Failed };

// A file open for reading, checked to be a regular file within its kind's
// limit; closed when it goes.
class FileReader {
public:
    FileReader() = default;
    FileReader(const FileReader&) = delete;
    FileReader& operator=(const FileReader&) = delete;
    ~FileReader();
    // `error` gets the reason alone ("a pipe, not a regular file").
    ReadResult Open(const std::string& path, const FileKind& kind, std::string* error = nullptr);
    // The whole rest of the file, stopping past the limit should it grow.
    ReadResult ReadAll(std::string& out, std::string* error = nullptr);
    uint64_t Size() const { return size_; }
    // For a library that reads the file itself; it stays ours to close.
    int Descriptor() const { return fd_; }

private:
    int fd_ = -1;
    uint64_t size_ = 0, limit_ = 0;
    const char* kind_ = "";
};

// Open and ReadAll in one.
ReadResult ReadWholeFile(const std::string& path, const FileKind& kind, std::string& out,
                         std::string* error = nullptr);

// ---- Writing ---------------------------------------------------------------

using Bytes = std::span<const uint8_t>;

// Synced: the file's bytes and its name reach the disk before the write
// counts as done (a power cut leaves the old file or the whole new one).
// Unsynced skips both syncs, for files made many times a second (captures
// while "v" is held), where a sync per file would slow the writers below the
// frame's pace; the name still never shows a partial file while the game runs.
enum class Durability { Synced, Unsynced };

// A file on its way to its name. It is written under a fresh temporary name
// in the same folder (NAME.tmpPID-XXXXXX, made exclusively and never through a
// link, its permissions set whatever the umask), then synced and renamed over
// NAME with the folder synced: a reader sees the old file or the whole new
// one, and a link at either name is never followed. Gone unfinished, the
// temporary file is removed.
class NewFile {
public:
    NewFile() = default;
    NewFile(NewFile&& other) noexcept;
    NewFile& operator=(NewFile&& other) noexcept;
    NewFile(const NewFile&) = delete;
    NewFile& operator=(const NewFile&) = delete;
    ~NewFile();
    bool Create(const std::string& path, FileAccess access, std::string* error = nullptr);
    // For a name that writers take in turn (numbered captures): the temporary
    // name is NAME.part, made exclusively and never through a link, so it
    // holds NAME against every other writer until published. Exists when
    // another holds it (or anything else is at NAME.part).
    enum class Reserved { Created, Exists, Failed };
    Reserved Reserve(const std::string& path, FileAccess access, std::string* error = nullptr);
    bool Write(Bytes data, std::string* error = nullptr);
    bool Write(std::string_view text, std::string* error = nullptr);
    // Syncs it and renames it over its name; a link there is replaced. A
    // pipe, device, socket or folder there is left alone and the write fails.
    bool Replace(std::string* error = nullptr, Durability durability = Durability::Synced);
    // The same, but nothing already at its name is ever replaced.
    bool Publish(std::string* error = nullptr, Durability durability = Durability::Synced);
    // Removes the temporary file now.
    void Abandon();
    bool IsOpen() const { return fd_ >= 0; }
    const std::string& Path() const { return path_; }
    const std::string& TemporaryPath() const { return temp_; }

private:
    bool Finish(bool replace, std::string* error, Durability durability);
    int Open(const std::string& temp, FileAccess access, std::string* error);
    int fd_ = -1;
    std::string path_, temp_;
};

// Makes `parts`, one after another, the whole content of the file `path`,
// through a NewFile.
bool WriteWholeFile(const std::string& path, std::initializer_list<Bytes> parts,
                    std::string* error = nullptr, FileAccess access = FileAccess::Shared,
                    Durability durability = Durability::Synced);
// Opens `path` for appending (a log), creating it with `access`; a link at the
// name is replaced by a fresh file, never followed; anything but a regular
// file there is refused. The descriptor, or -1 with `error`.
int OpenForAppending(const std::string& path, FileAccess access, std::string* error = nullptr);
// Removes the temporary files of `path` (NewFile's) whose writer has died.
void RemoveDeadWritersFiles(const std::string& path);

// ---- Background jobs -------------------------------------------------------

// Runs `job` on a background writer thread. Only a few jobs are in flight at
// once: when that many are, this waits until one finishes, so a job that
// holds a frame's pixels cannot pile up in memory. Jobs still in flight when
// the game ends are finished before it exits.
void RunInBackground(std::function<void()> job);
// Waits until every background job has finished.
void FinishBackgroundJobs();

}  // namespace gloam
