#pragma once
// How the file helpers name what they refuse.

#include <sys/stat.h>

#include <string>

#include "platform/files.h"

namespace gloam {

// "a pipe, not a regular file"
inline std::string NotRegular(mode_t mode) {
    const char* what = S_ISFIFO(mode)                   ? "a pipe"
                       : S_ISCHR(mode) || S_ISBLK(mode) ? "a device"
                       : S_ISSOCK(mode)                 ? "a socket"
                       : S_ISDIR(mode)                  ? "a folder"
                       : S_ISLNK(mode)                  ? "a link"
                                                        : "something else";
    return std::string(what) + ", not a regular file";
}

// "1073741824 bytes, more than a preferences file may hold (1048576)"
inline std::string TooLarge(uint64_t bytes, const FileKind& kind) {
    return std::to_string(bytes) + " bytes, more than " + kind.name + " may hold (" +
           std::to_string(kind.limit) + ")";
}

}  // namespace gloam
