#pragma once
// Writes the world's scene back out in the scene format: every object, every
// component field and every designer-set script field, references as paths.
// Used for round trips and to dump a built level.

#include <nlohmann/json.hpp>

namespace gloam {

class World;

nlohmann::json WriteScene(const World& world);

}  // namespace gloam
