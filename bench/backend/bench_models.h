#pragma once
// Props as model files for the render benchmark: crates (textured and
// normal-mapped), urns (smooth, a thousand triangles each) and cobwebs (cut
// out), written into `contentDir`/models and placed in front of the camera.

#include <string>

namespace gloam {

class World;

// Adds the props to the world's scene; false when the files cannot be written.
bool AddBenchModels(World& world, const std::string& contentDir);

}  // namespace gloam
