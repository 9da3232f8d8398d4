// gloam schema: the JSON Schema of scene and prefab files.
#include <cstdio>

#include "commands.h"
#include "engine/scene/schema.h"

namespace {

int RunSchema(const std::vector<std::string>&) {
    std::printf("%s\n", gloam::SceneSchema().dump(2).c_str());
    return 0;
}

[[maybe_unused]] const bool registered = gloam::app::RegisterCommand(
    {"schema", "print the JSON Schema of scene and prefab files", &RunSchema});

}  // namespace
