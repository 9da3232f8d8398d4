// Any bytes as prefs.json, through the store itself: it opens with the valid
// values, writes them back, and reads back exactly what it wrote.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/services/prefs_store.h"

namespace {

// Made once per process and named by its id, so fuzzers running side by side do not overwrite each
// other's prefs.json.
const std::string& Dir() {
    static const std::string dir = [] {
        std::string d = "/dev/shm/gloam-prefs-fuzz-" + std::to_string(::getpid());
        // substr(8) drops "/dev/shm", so process 42 falls back to "/tmp/gloam-prefs-fuzz-42".
        if (!std::filesystem::is_directory("/dev/shm")) d = "/tmp" + d.substr(8);
        std::filesystem::create_directories(d);
        return d;
    }();
    return dir;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);
    gloam::PrefsValues parsed;
    auto problems = gloam::ReadPrefsText("prefs.json", text, parsed);
    for (auto& p : problems)
        if (p.what.empty()) std::abort();

    std::error_code ec;
    // Clears what the previous input left, so the store opens with this text alone.
    for (auto& e : std::filesystem::directory_iterator(Dir(), ec)) std::filesystem::remove(e, ec);
    std::ofstream(Dir() + "/prefs.json", std::ios::binary) << text;
    int warnings = 0;
    {
        gloam::PrefsStore store;
        store.Open(Dir(), [&](const std::string&) { ++warnings; });
        // The direct parse and the store must agree: warnings come exactly when the parse found
        // problems.
        if (problems.empty() != (warnings == 0)) std::abort();
        store.SetInt("Level", 3);
        store.Flush();
    }
    // The first store was flushed and destroyed at the end of its scope, so this one can get the
    // values only from disk.
    gloam::PrefsStore again;
    again.Open(Dir(), [](const std::string&) { std::abort(); });  // what it wrote reads cleanly
    int level = 0;
    if (!again.GetInt("Level", level) || level != 3) std::abort();
    for (auto& [key, v] : parsed) {
        // Level was overwritten with 3 above, so its parsed value no longer applies.
        if (key == "Level") continue;
        int i = 0;
        float f = 0;
        bool same = std::holds_alternative<int>(v)
                        ? again.GetInt(key, i) && i == std::get<int>(v)
                        : again.GetFloat(key, f) && f == std::get<float>(v);
        // When the first problem names no key, none of the parsed values may turn up in the store.
        if (!problems.empty() && problems.front().key.empty()) same = !again.Has(key);
        if (!same) std::abort();
    }
    return 0;
}
