#pragma once
// Where the game finds its content at run time: the data folder (scenes/
// with index.json, prefabs/, settings.json) and the generated sound clips.
// A folder set for the process (the --content flag) wins; then data/ and
// sounds/ beside the executable; then the install prefix's share/games/gloam/;
// last, for a development build, the build tree's own (so a moved or
// installed game never reads the source tree).

#include <string>

namespace gloam {

// The folder of the running executable; empty when it cannot be told.
std::string ExecutableDir();
// Sets the content folder for this process; empty goes back to the search.
void SetContentDir(std::string dir);
// The content folder.
std::string ContentDir();
// The folder of the sound clips: $GLOAM_SOUNDS_DIR, else searched as above.
std::string SoundsDir();

}  // namespace gloam
