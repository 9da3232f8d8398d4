// gloam validate [--content DIR] [--data-dir DIR] [files...]: checks scene files
// (every scene of the scene list, the prefabs and settings by default), and
// the preferences of a player's data folder when named; one line per
// problem; exits 1 when any.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <utility>

#include "commands.h"
#include "engine/scene/validate.h"
#include "engine/services/content.h"
#include "level_rules.h"
#include "walkthrough/check.h"

namespace {

// Files named without --content are checked against the content folder each
// lies in (a copy's scene list, prefabs and settings), in the order named.
std::vector<std::pair<std::string, std::vector<std::string>>> ByContentFolder(
    const std::string& content, const std::vector<std::string>& files) {
    std::vector<std::pair<std::string, std::vector<std::string>>> groups;
    if (!content.empty() || files.empty()) return {{gloam::ContentDir(), files}};
    for (const std::string& f : files) {
        std::string dir = gloam::ContentFolderOf(f);
        if (dir.empty()) dir = gloam::ContentDir();
        auto it =
            std::find_if(groups.begin(), groups.end(), [&](auto& g) { return g.first == dir; });
        if (it == groups.end()) it = groups.insert(groups.end(), {dir, {}});
        it->second.push_back(f);
    }
    return groups;
}

int RunValidate(const std::vector<std::string>& args) {
    std::string dataDir;
    std::vector<std::string> files;
    std::string prefsDir;
    for (size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--content" && i + 1 < args.size())
            dataDir = args[++i];
        else if (args[i] == "--data-dir" && i + 1 < args.size())
            prefsDir = args[++i];
        else if (args[i] == "--help" || args[i] == "-h") {
            std::printf(
                "usage: gloam validate [--content DIR] [--data-dir DIR] [files...]\n"
                "  files named settings.json, prefs.json and index.json are checked as "
                "such\n");
            return 0;
        } else
            files.push_back(args[i]);
    }
    if (!dataDir.empty()) gloam::SetContentDir(dataDir);  // its settings.json too
    std::vector<std::string> lines;
    for (auto& [content, group] : ByContentFolder(dataDir, files)) {
        gloam::SceneLoader loader(content);
        std::vector<std::string> found = gloam::ValidateScenes(loader, group);
        lines.insert(lines.end(), found.begin(), found.end());
    }
    if (!prefsDir.empty() && std::filesystem::exists(prefsDir + "/prefs.json"))
        gloam::ValidatePrefs(prefsDir + "/prefs.json", lines);
    // With no files named, the walkthroughs are checked against their scenes too.
    if (files.empty()) {
        auto walks = gloam::walkthrough::CheckWalkthroughs(gloam::ContentDir());
        lines.insert(lines.end(), walks.errors.begin(), walks.errors.end());
        auto rules = gloam::CheckLevelRules(gloam::ContentDir());
        lines.insert(lines.end(), rules.begin(), rules.end());
        for (const std::string& w : walks.warnings) std::fprintf(stderr, "%s\n", w.c_str());
    }
    for (const std::string& l : lines) std::printf("%s\n", l.c_str());
    if (lines.empty()) std::fprintf(stderr, "gloam validate: no problems\n");
    return lines.empty() ? 0 : 1;
}

[[maybe_unused]] const bool registered = gloam::app::RegisterCommand(
    {"validate", "check scene files (all scenes by default); one line per problem", &RunValidate});

}  // namespace
