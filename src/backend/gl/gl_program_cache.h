#pragma once
// Links shader programs, keeping their binaries in a folder so that later
// runs skip the compiler. A binary is used only by the same driver and the
// same build of the game that wrote it; anything else compiles afresh.

#include <GLES3/gl3.h>

#include <string>

namespace gloam::gl {

class ProgramCache {
public:
    struct Stats {
        int loaded = 0;        // programs taken from the folder
        int compiled = 0;      // programs compiled from source
        double compileMs = 0;  // time spent compiling and linking
        double loadMs = 0;     // time spent loading binaries
        int refused = 0;       // entries that were no regular file, or too large
    };

    // Keeps binaries in `dir` (created when needed); empty keeps none.
    void SetDir(std::string dir);
    const std::string& Dir() const { return dir_; }
    // The program of these sources: from the folder when a matching binary is
    // there, else compiled (and stored). 0, with the reason in `error`, when
    // the sources do not build.
    GLuint Link(const std::string& vertex, const std::string& fragment, std::string* error);
    const Stats& stats() const { return stats_; }

    // What a stored binary must match: the driver, and this build of the game.
    static std::string DriverId();
    static std::string BuildId();

private:
    GLuint Load(const std::string& path, const std::string& stamp);
    void Store(GLuint program, const std::string& path, const std::string& stamp);

    std::string dir_;
    std::string stamp_;      // driver and build, settled when a folder is set
    bool binaries_ = false;  // the driver can hand binaries out
    Stats stats_;
};

}  // namespace gloam::gl
