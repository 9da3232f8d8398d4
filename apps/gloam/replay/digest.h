#pragma once
// A digest of the world a replay must reproduce: every object's place,
// rotation, scale and active state, the shared flags, the preferences and
// the active scene.

#include <cstdint>
#include <string>
#include <vector>

#include "replay/recording.h"

namespace gloam {
class World;
}

namespace gloam::replay {

uint64_t WorldDigest(World& w);

// What of the content the run used: the scenes it loaded (by build index),
// the prefabs they build from, and the settings.
std::vector<ContentItem> ContentUsed(const std::string& contentDir, const std::vector<int>& scenes);

}  // namespace gloam::replay
