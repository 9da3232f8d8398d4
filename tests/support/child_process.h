#pragma once
// Runs a command as its own process, as a player's shell would, and keeps
// its exit status and everything it printed (standard output and error).

#include <sys/wait.h>

#include <cstdlib>
#include <string>

#include "engine/scene/reader.h"

namespace gloam::testing {

struct Outcome {
    int status = -1;  // exit status, or -1 after a signal
    std::string text;
};

// `command` through the shell; its output is kept in a file in `dir`.
inline Outcome RunCommand(const std::string& command, const std::string& dir) {
    std::string out = dir + "/out.txt";
    int rc = std::system((command + " > " + out + " 2>&1").c_str());
    Outcome r;
    if (WIFEXITED(rc)) r.status = WEXITSTATUS(rc);
    ReadTextFile(out, r.text);
    return r;
}

// The game's executable with `args`.
inline Outcome RunGloam(const std::string& args, const std::string& dir) {
    return RunCommand(std::string(GLOAM_GLOAM_EXE) + " " + args, dir);
}

}  // namespace gloam::testing
