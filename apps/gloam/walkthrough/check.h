#pragma once
// Checks walkthrough files against the scenes they play: every object path,
// handler, caption, shared flag and scene they name must exist. Used by
// `gloam validate`.

#include <string>
#include <vector>

namespace gloam::walkthrough {

struct CheckResult {
    std::vector<std::string> errors;    // "file: /pointer: what"
    std::vector<std::string> warnings;  // a playable scene with no walkthrough
};

// Every walkthrough of the content folder (walkthroughs/ and walkthroughs/stars/).
CheckResult CheckWalkthroughs(const std::string& contentDir);

}  // namespace gloam::walkthrough
