// Any bytes as the scene list: problems or a list of safe file names, never a crash.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/scene/loader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);
    gloam::SceneIndex index;
    std::vector<gloam::SceneProblem> problems;
    bool ok = index.ReadText("index.json", text, problems);
    if (ok != problems.empty()) std::abort();
    for (auto& [i, file] : index.scenes)
        if (file.empty() || file[0] == '/' || file.find("..") != std::string::npos) std::abort();
    return 0;
}
