// gloam validate [--content DIR] [--data-dir DIR] [files...]: checks scene files
// (every scene of the scene list, the prefabs and settings by default), and
// the preferences of a player's data folder when named; one line per
// problem; exits 1 when any. `--similar [--known FILE]` compares every pair
// of levels instead and fails on pairs too alike (those the list lacks).
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <utility>

#include "commands.h"
#include "engine/scene/validate.h"
#include "engine/services/content.h"
#include "level_rules.h"
#include "level_similarity.h"
#include "level_tidiness.h"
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

// Every pair of levels over the likeness limits, with its figures; against a
// list of known pairs only new pairs and pairs no longer alike fail.
// The files of a group that are scenes (not the settings, preferences or scene list).
std::vector<std::string> SceneFilesOf(const std::vector<std::string>& files) {
    std::vector<std::string> out;
    for (const std::string& f : files) {
        std::string name = std::filesystem::path(f).filename().string();
        if (name != "settings.json" && name != "prefs.json" && name != "index.json")
            out.push_back(f);
    }
    return out;
}

int RunSimilar(const std::string& known, bool every) {
    std::vector<gloam::levels::Likeness> pairs = gloam::levels::CompareLevels(gloam::ContentDir());
    int over = 0;
    for (const auto& l : pairs) {
        if (l.TooClose() || every) std::printf("%s\n", l.Line().c_str());
        over += l.TooClose() ? 1 : 0;
    }
    std::printf("%d of %zu pairs of levels too alike\n", over, pairs.size());
    if (known.empty()) return over ? 1 : 0;
    std::string error;
    auto list = gloam::levels::ReadPairList(known, error);
    if (!error.empty()) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    std::vector<std::string> lines = gloam::levels::CheckAgainstKnown(pairs, list);
    for (const std::string& l : lines) std::printf("%s\n", l.c_str());
    if (lines.empty())
        std::fprintf(stderr, "gloam validate --similar: every pair too alike is on %s\n",
                     known.c_str());
    return lines.empty() ? 0 : 1;
}

// The scene files (all of the list with none named) against their content
// folders: what the loader and the validator see, then the set dressing.
std::vector<std::string> CheckFiles(const std::string& dataDir,
                                    const std::vector<std::string>& files) {
    std::vector<std::string> lines;
    for (auto& [content, group] : ByContentFolder(dataDir, files)) {
        gloam::SceneLoader loader(content);
        std::vector<std::string> found = gloam::ValidateScenes(loader, group);
        lines.insert(lines.end(), found.begin(), found.end());
        std::vector<std::string> scenes = SceneFilesOf(group);
        if (!group.empty() && scenes.empty()) continue;  // no scene named: all would be checked
        auto tidy = gloam::levels::CheckTidiness(content, scenes);
        lines.insert(lines.end(), tidy.errors.begin(), tidy.errors.end());
        for (const std::string& w : tidy.warnings) std::fprintf(stderr, "warning: %s\n", w.c_str());
    }
    return lines;
}

int RunValidate(const std::vector<std::string>& args) {
    std::string dataDir;
    std::vector<std::string> files;
    std::string prefsDir, known;
    bool similar = false, every = false;
    for (size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--similar")
            similar = true;
        else if (args[i] == "--all")
            every = true;
        else if (args[i] == "--known" && i + 1 < args.size())
            known = args[++i];
        else if (args[i] == "--content" && i + 1 < args.size())
            dataDir = args[++i];
        else if (args[i] == "--data-dir" && i + 1 < args.size())
            prefsDir = args[++i];
        else if (args[i] == "--help" || args[i] == "-h") {
            std::printf(
                "usage: gloam validate [--content DIR] [--data-dir DIR] [files...]\n"
                "       gloam validate --similar [--all] [--known FILE] [--content DIR]\n"
                "  files named settings.json, prefs.json and index.json are checked as "
                "such\n"
                "  --similar: every pair of levels too alike (rooms and props in common);\n"
                "  with --known, only pairs that FILE lacks and listed pairs no longer "
                "alike fail; --all prints the figures of every pair\n");
            return 0;
        } else
            files.push_back(args[i]);
    }
    if (!dataDir.empty()) gloam::SetContentDir(dataDir);  // its settings.json too
    if (similar) return RunSimilar(known, every);
    std::vector<std::string> lines = CheckFiles(dataDir, files);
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
