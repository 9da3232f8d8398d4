// The gloam executable: the game, and its tools as subcommands.
#include <csignal>
#include <cstdio>
#include <string>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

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

#if defined(__SANITIZE_ADDRESS__)
// Sanitizer builds: no library is unloaded, so LeakSanitizer can name the
// module of what a system library keeps until exit (tests/lsan.supp passes
// over those by name); memory of an unloaded driver shows as "unknown module".
extern "C" int dlclose(void*) {
    return 0;
}
#endif

int main(int argc, char** argv) {
    using namespace gloam::app;
    // A full disk or a file size cap fails the write (the file is kept whole
    // or discarded) instead of ending the game.
    std::signal(SIGXFSZ, SIG_IGN);
#if defined(__GLIBC__)
    // Blocks of 128 kB and more get mappings of their own, returned when freed.
    // Left to itself glibc raises that bound to the largest block freed (up to
    // 32 MB): the render targets the GL driver remakes at every window resize
    // and render-scale step then come from the heap, whose holes keep growing.
    mallopt(M_MMAP_THRESHOLD, 128 * 1024);
#endif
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
