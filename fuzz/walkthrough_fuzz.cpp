// Any bytes as a walkthrough file: it is read or refused with problems that
// say where, and every step it reads can be described.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "walkthrough/walkthrough.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);
    std::vector<gloam::walkthrough::Problem> problems;
    auto w = gloam::walkthrough::Parse("walk.json", text, problems);
    if (!w && problems.empty()) std::abort();
    for (const auto& p : problems)
        if (p.Line().empty() || p.file != "walk.json") std::abort();
    if (w)
        for (const auto& s : w->steps)
            if (gloam::walkthrough::Describe(s).empty()) std::abort();
    return 0;
}
