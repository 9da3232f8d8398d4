// The gloam executable: the game, and its tools as subcommands.
#include <csignal>
#include <cstdio>
#include <string>

#include "commands.h"

namespace gloam::app {

static std::vector<Command>& Table() {
    static std::vector<Command> t;
    return t;
}
bool RegisterCommand(Command c) {
    Table().push_back(c);
    return true;
}
const std::vector<Command>& Commands() {
    return Table();
}

}  // namespace gloam::app

int main(int argc, char** argv) {
    using namespace gloam::app;
    // A full disk or a file size cap fails the write (the file is kept whole
    // or discarded) instead of ending the game.
    std::signal(SIGXFSZ, SIG_IGN);
    std::vector<std::string> args(argv + 1, argv + argc);
    if (!args.empty())
        for (const Command& c : Commands())
            if (*c.name && args[0] == c.name)
                return c.run(std::vector<std::string>(args.begin() + 1, args.end()));
    for (const Command& c : Commands())
        if (!*c.name) return c.run(args);
    std::fprintf(stderr, "gloam: no game command in this build\n");
    return 1;
}
