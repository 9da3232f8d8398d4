// Any bytes as settings.json: one problem line or values that pass the checks, never a crash.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/services/settings.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    gloam::GameSettings s;
    std::string problem = gloam::CheckSettingsText("settings.json", text, s);
    if (s.adsGameId.size() != 7 || s.storeLink.rfind("https://", 0) != 0) std::abort();
    if (!problem.empty() && problem.rfind("settings.json: ", 0) != 0) std::abort();
    return 0;
}
