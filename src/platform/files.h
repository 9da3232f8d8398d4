#pragma once
// The persistent data directory, the editor flag and the log; directories,
// file listing and whole-file writes; jobs that run off the frame thread.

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
// Creates `path` with any missing parents; an existing directory is fine.
bool CreateDirectories(const std::string& path, std::string* error = nullptr);
// Whether `name` matches `pattern`, where '*' matches any run of characters
// and '?' any one character; everything else matches itself.
bool MatchesPattern(std::string_view name, std::string_view pattern);
// Names of the files directly in `dir` (not in its subfolders) that match
// `pattern`, sorted. Empty when `dir` cannot be read.
std::vector<std::string> ListFiles(const std::string& dir, std::string_view pattern);

enum class CreateResult { Created, Exists, Failed };
// Creates an empty file at `path`, never replacing one that is already there.
CreateResult CreateNewFile(const std::string& path, std::string* error = nullptr);
using Bytes = std::span<const uint8_t>;
// Makes `parts`, one after another, the whole content of the file `path`.
bool WriteWholeFile(const std::string& path, std::initializer_list<Bytes> parts,
                    std::string* error = nullptr);
// Fills a file that CreateNewFile made (still empty): no truncation, which a
// file system pays for even on an empty file.
bool FillNewFile(const std::string& path, std::initializer_list<Bytes> parts,
                 std::string* error = nullptr);
bool RemoveFile(const std::string& path);
bool FileExists(const std::string& path);
// Gives the finished file `from` the name `to` in one step, never replacing a
// file already there: `to` appears with its whole content or not at all.
bool PublishFile(const std::string& from, const std::string& to, std::string* error = nullptr);

// ---- Background jobs -------------------------------------------------------

// Runs `job` on a background writer thread. Only a few jobs are in flight at
// once: when that many are, this waits until one finishes, so a job that
// holds a frame's pixels cannot pile up in memory. Jobs still in flight when
// the game ends are finished before it exits.
void RunInBackground(std::function<void()> job);
// Waits until every background job has finished.
void FinishBackgroundJobs();

}  // namespace gloam
