#pragma once
// The persistent data directory, the editor flag and the log.

#include <string>
#include <string_view>

namespace gloam {

// Where the game keeps preferences, the log and screenshots.
const std::string& PersistentDataDir();
// True in the development mode (gloam --editor).
bool IsEditor();

// Writes a line to the log (standard error and gloam.log).
void Log(std::string_view line);
void LogWarning(std::string_view line);

}  // namespace gloam
