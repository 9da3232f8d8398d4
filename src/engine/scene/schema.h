#pragma once
// A JSON Schema of scene and prefab files, generated from the component and
// script registries, so that an editor can complete and check level data.

#include <nlohmann/json.hpp>

namespace gloam {

nlohmann::json SceneSchema();

}  // namespace gloam
