#pragma once
// What the player sees when a scene fails to load: the problems on a panel
// over the scene that stayed, until dismissed or for a while.

#include <string>
#include <vector>

namespace gloam {

class World;

void ShowLoadErrorOverlay(World& world, int buildIndex, const std::vector<std::string>& problems);

}  // namespace gloam
