// Any bytes as a recording, twice: as they are, and signed with a matching
// end line so that the lines themselves are read. Each is read or refused
// with a reason, and what is read holds together.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "replay/recording.h"

namespace {

void Check(const std::string& text) {
    std::string error;
    auto r = gloam::replay::ReadRecordingText(text, "run.gloamrec", &error);
    if (!r) {
        if (error.rfind("run.gloamrec: ", 0) != 0) std::abort();
        return;
    }
    if (r->header.build.empty()) std::abort();
    for (const auto& e : r->events)
        if (e.frame < 0 || e.frame > long(r->frames.size())) std::abort();
    for (const auto& c : r->checkpoints)
        if (c.frame < 0 || c.frame >= long(r->frames.size())) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);
    Check(text);
    if (!text.empty() && text.back() != '\n') text += '\n';
    long lines = 0;
    for (char c : text) lines += c == '\n';
    char end[64];
    std::snprintf(end, sizeof end, "end %ld %016llx\n", lines,
                  static_cast<unsigned long long>(gloam::replay::Hash(text)));
    Check(text + end);
    return 0;
}
