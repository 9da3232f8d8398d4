// gloam scripts [--json]: the script registry.
#include <cstdio>

#include "commands.h"
#include "engine/core/registry_json.h"

namespace {

int RunScripts(const std::vector<std::string>& args) {
    // Only the first argument counts, and only as exactly --json; anything else is ignored and
    // gives the plain list, one class name per line in the registry's order.
    if (!args.empty() && args[0] == "--json") {
        std::printf("%s\n", gloam::RegistryToJson().dump(2).c_str());
        return 0;
    }
    for (auto& c : gloam::Registry::Get().Classes()) std::printf("%s\n", c->name.c_str());
    return 0;
}

[[maybe_unused]] const bool registered = gloam::app::RegisterCommand(
    {"scripts", "print the script classes (--json: with fields, handlers, shared values)",
     &RunScripts});

}  // namespace
