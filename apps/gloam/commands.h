#pragma once
// The gloam executable's subcommands. Each file registers its own, so the
// game, the registry dump, the validator and the schema stay apart.

#include <string>
#include <vector>

namespace gloam::app {

struct Command {
    const char* name;  // first argument that selects it ("" for the game itself)
    const char* help;
    int (*run)(const std::vector<std::string>& args);  // args after the name
};

bool RegisterCommand(Command c);
const std::vector<Command>& Commands();

}  // namespace gloam::app
