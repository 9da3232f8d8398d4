#pragma once
// The one JSON parse every game file goes through (scenes, prefabs, the scene
// list, settings, preferences, walkthroughs, recordings). It refuses nesting
// deeper than kMaxJsonDepth while parsing, so no recursive code downstream can
// exhaust the stack, and every failure names the file, line and column.

#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "platform/files.h"

namespace gloam {

constexpr int kMaxJsonDepth = 256;

struct JsonError {
    std::string file;
    int line = 0;      // 1-based
    int column = 0;    // 1-based, in bytes
    std::string what;  // "unexpected end of input", "nested deeper than 256", ...
    // "not valid JSON at line L, column C: WHAT"
    std::string Message() const;
    // "FILE: not valid JSON at line L, column C: WHAT"
    std::string Line() const { return file + ": " + Message(); }
};

// Parses `text`; `file` names it in the error. False with `error` filled on failure.
bool ParseJsonText(std::string_view text, const std::string& file, nlohmann::json& out,
                   JsonError& error);
bool ParseJsonText(std::string_view text, const std::string& file, nlohmann::ordered_json& out,
                   JsonError& error);

// Reads (within the kind's limit) and parses `path`. A file that cannot be
// read, or is refused unread, gives line 0 and "cannot read the file (reason)".
bool ParseJsonFile(const std::string& path, const FileKind& kind, nlohmann::json& out,
                   JsonError& error);
bool ParseJsonFile(const std::string& path, const FileKind& kind, nlohmann::ordered_json& out,
                   JsonError& error);

}  // namespace gloam
