#pragma once
// Rules of level design that scene files can break although each file is valid
// on its own: they need the scene list to see which level follows which.

#include <string>
#include <vector>

namespace gloam {

// One line per broken rule, "scenes/FILE: /objects/...: what", for the scenes
// of `contentDir`'s scene list.
//
// A star's ad script that listens from the level's start hears the previous
// level's exit advertisement finish (it is still on screen when the level
// loads) and collects the star unseen; it belongs under the star's panel,
// which starts hidden, so it listens only once the star is found.
std::vector<std::string> CheckLevelRules(const std::string& contentDir);

}  // namespace gloam
