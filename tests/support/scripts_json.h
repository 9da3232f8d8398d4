#pragma once
// What `gloam scripts --json` prints, parsed; null when it could not run.

#include <cstdio>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

namespace gloam::testing {

inline nlohmann::json ScriptsJson() {
    std::string out;
    std::unique_ptr<FILE, int (*)(FILE*)> p(popen(GLOAM_GLOAM_EXE " scripts --json", "r"), pclose);
    if (!p) return {};
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, p.get())) > 0) out.append(buf, n);
    return nlohmann::json::parse(out, nullptr, false);
}

}  // namespace gloam::testing
