#pragma once
// Where the game finds its content at run time: the data folder (scenes/
// with index.json, prefabs/, settings.json) and the generated sound clips.
// A folder set for the process (the --content flag) wins; then data/ and
// sounds/ beside the executable; then the install prefix's share/games/gloam/;
// last, for a development build, the build tree's own (so a moved or
// installed game never reads the source tree).

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace gloam {

// The folder of the running executable; empty when it cannot be told.
std::string ExecutableDir();
// Sets the content folder for this process; empty goes back to the search.
void SetContentDir(std::string dir);
// The content folder.
std::string ContentDir();
// The folder of the sound clips: $GLOAM_SOUNDS_DIR, else searched as above.
std::string SoundsDir();

// A content folder, resolved once for checking the many files it names.
class ContentRoot {
public:
    explicit ContentRoot(const std::string& root);
    // Why `path`, a file that the content folder names, may not be read: once
    // links are followed it lies outside the folder. Empty when it may (or when
    // `path` is not written inside the folder at all: a file named on the command
    // line). A path through no link costs a status call per name below the folder.
    std::string Outside(const std::string& path) const;

private:
    std::filesystem::path base_;
    mutable std::filesystem::path real_;                // resolved at the first link met
    mutable std::vector<std::filesystem::path> plain_;  // folders below it known to be no link
};
// The same for one file.
std::string OutsideContent(const std::string& root, const std::string& path);
// Whether a name read from content holds a control character (a NUL would
// cut a file name short; the others garble the log).
bool HasControlCharacter(std::string_view name);

}  // namespace gloam
