/*
 * Turns a scene file, a scene's text or a build index into a running scene in two stages. The
 * Prepare functions read and check into a ScenePlan without touching the world; Finish then either
 * logs the problems and keeps the current scene, or clears it and builds the plan. SceneIndex maps
 * build indexes to file names and remembers where each was listed, so that a later problem can
 * point at its entry. The problem list links the stages: one problem from any step stops the
 * build.
 */
#include "engine/scene/loader.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <filesystem>

#include "engine/core/world.h"
#include "engine/devices/frame_builder.h"
#include "engine/scene/builder.h"
#include "engine/scene/check.h"
#include "engine/scene/reader.h"
#include "engine/scene/shape_check.h"
#include "engine/services/json_file.h"

namespace gloam {

// A plain scan, so it also works while ReadText is still adding entries unsorted. The pointer
// leads into scenes and is stale after the next Read or ReadText.
const std::string* SceneIndex::Find(int buildIndex) const {
    for (auto& [i, f] : scenes)
        if (i == buildIndex) return &f;
    return nullptr;
}

bool SceneIndex::Read(const std::string& path, std::vector<SceneProblem>& out) {
    scenes.clear();
    std::string text, why;
    if (!ReadTextFile(path, text, &why)) {
        out.push_back(
            {path, "", "cannot read the scene list" + (why.empty() ? "" : " (" + why + ")")});
        return false;
    }
    return ReadText(path, text, out);
}

bool SceneIndex::ReadText(const std::string& path, const std::string& text,
                          std::vector<SceneProblem>& out) {
    scenes.clear();
    entry_.clear();
    path_ = path;
    // Callers may hand in a list that already holds problems, so success is judged by growth, not
    // by emptiness. Bad entries are skipped one by one and the good ones kept, even though the
    // result is then false.
    size_t before = out.size();
    nlohmann::json j;
    JsonError error;
    if (!ParseJsonText(text, path, j, error)) {
        out.push_back({path, "", error.Message()});
        return false;
    }
    if (!j.is_object() || !j.contains("scenes") || !j["scenes"].is_array()) {
        out.push_back({path, "", "the scene list is an object with an array \"scenes\""});
        return false;
    }
    for (size_t i = 0; i < j["scenes"].size(); ++i) {
        const nlohmann::json& e = j["scenes"][i];
        std::string p = "/scenes/" + std::to_string(i);
        if (!e.is_object() || !e.contains("index") || !e["index"].is_number_integer() ||
            !e.contains("file") || !e["file"].is_string()) {
            out.push_back({path, p, "a scene entry is {\"index\": n, \"file\": \"name.json\"}"});
            continue;
        }
        // Read as an int, 4294967297 would become 1.
        const nlohmann::json& n = e["index"];
        // The parser holds a number without a minus as unsigned and one below zero as signed, so
        // each form gets its own test: 2147483648 fails the first, -1 the second.
        if (n.is_number_unsigned() ? n.get<unsigned long long>() > INT32_MAX
                                   : (n.get<long long>() < 0 || n.get<long long>() > INT32_MAX)) {
            out.push_back(
                {path, p + "/index",
                 "build index " + n.dump() + " is not from 0 to " + std::to_string(INT32_MAX)});
            continue;
        }
        int index = n.get<int>();
        std::string file = e["file"].get<std::string>();
        if (file.find("..") != std::string::npos || file.empty() || file[0] == '/') {
            out.push_back(
                {path, p + "/file", "a scene file is a name inside the scenes directory"});
            continue;
        }
        if (HasControlCharacter(file)) {  // a NUL would open the name before it
            out.push_back({path, p + "/file", "a scene file name cannot hold control characters"});
            continue;
        }
        if (Find(index)) {
            out.push_back(
                {path, p + "/index", "build index " + std::to_string(index) + " is listed twice"});
            continue;
        }
        scenes.emplace_back(index, file);
        // i is the place in the file, counting skipped entries. Indexes 5 and 2 listed in that
        // order stand as 2, 5 in scenes after the sort, while entry_ still says that 5 is at 0 and
        // 2 at 1.
        entry_.emplace_back(index, i);
    }
    std::sort(scenes.begin(), scenes.end());
    return out.size() == before;
}

// For a list at data/scenes/index.json, folder is data/scenes and the content root is data. An
// unlisted index gives an empty path and no problem, so the caller has to report that case itself,
// as LoadIndex does.
std::string SceneIndex::PathOf(int buildIndex, std::vector<SceneProblem>& out) const {
    const std::string* file = Find(buildIndex);
    if (!file) return {};
    // The scenes folder holds the list; the content folder holds the scenes folder.
    std::filesystem::path folder = std::filesystem::path(path_).parent_path();
    std::string path = (folder / *file).string();
    std::string why = ContentRoot(folder.parent_path().string()).Outside(path);
    if (why.empty()) return path;
    size_t at = 0;
    for (auto& [i, e] : entry_)
        if (i == buildIndex) at = e;
    out.push_back(
        {path_, "/scenes/" + std::to_string(at) + "/file", "scene file '" + *file + "' " + why});
    return {};
}

SceneLoader::SceneLoader(std::string dataDir) : dataDir_(std::move(dataDir)) {}

bool SceneLoader::PrepareText(const std::string& file, const std::string& text, ScenePlan& plan,
                              std::vector<SceneProblem>& out) const {
    size_t before = out.size();
    SceneReader reader(PrefabsDir(), out);
    reader.ReadScene(file, text, plan);
    // Each check needs a plan that the step before it accepted, so the first step to add a problem
    // ends the chain and the later ones do not run on a half-read plan.
    if (out.size() == before) CheckPlan(plan, out);
    if (out.size() == before) CheckShapes(plan, out);
    return out.size() == before;
}

bool SceneLoader::Prepare(const std::string& path, ScenePlan& plan,
                          std::vector<SceneProblem>& out) const {
    std::string text, why;
    if (!ReadTextFile(path, text, &why)) {
        out.push_back({path, "", "cannot read the file" + (why.empty() ? "" : " (" + why + ")")});
        return false;
    }
    return PrepareText(path, text, plan, out);
}

bool SceneLoader::Finish(World& world, const ScenePlan& plan, std::vector<SceneProblem>& problems,
                         const std::string& what) const {
    if (!problems.empty()) {
        for (const SceneProblem& p : problems) world.Warn("SCENE: " + p.Line());
        world.Warn("SCENE: " + what + " not loaded (" + std::to_string(problems.size()) +
                   (problems.size() == 1 ? " problem" : " problems") +
                   "); the current scene stays");
        last_ = std::move(problems);
        return false;
    }
    last_.clear();
    // Clearing waits until the problem test has passed, as the old scene cannot be brought back
    // from here.
    world.ClearScene();
    world.frames().models().SetContentDir(dataDir_);
    BuildPlan(world, plan);
    world.FlushPending();
    return true;
}

bool SceneLoader::Load(World& world, const std::string& path) const {
    ScenePlan plan;
    std::vector<SceneProblem> problems;
    Prepare(path, plan, problems);
    return Finish(world, plan, problems, path);
}

bool SceneLoader::LoadText(World& world, const std::string& file, const std::string& text) const {
    ScenePlan plan;
    std::vector<SceneProblem> problems;
    PrepareText(file, text, plan, problems);
    return Finish(world, plan, problems, file);
}

bool SceneLoader::LoadIndex(World& world, int buildIndex) const {
    SceneIndex index;
    std::vector<SceneProblem> problems;
    index.Read(ScenesDir() + "/index.json", problems);
    ScenePlan plan;
    // A problem anywhere in the list, even in another scene's entry, stops the load in Finish, as
    // all steps share one problem list. An empty path means PathOf added its own problem, so there
    // is nothing to prepare.
    if (!index.Find(buildIndex))
        problems.push_back({ScenesDir() + "/index.json", "",
                            "no scene has build index " + std::to_string(buildIndex)});
    else if (std::string path = index.PathOf(buildIndex, problems); !path.empty())
        Prepare(path, plan, problems);
    if (!Finish(world, plan, problems, "scene " + std::to_string(buildIndex))) return false;
    world.SetActiveBuildIndex(buildIndex);
    return true;
}

void SceneLoader::Install(World& world) const {
    // The world gets a copy, so this loader may be destroyed after Install. The copy has its own
    // last_, so problems of loads the world starts do not appear in this loader's LastProblems.
    SceneLoader copy = *this;
    world.SetSceneSource(
        [copy](World& w, int buildIndex) { return copy.LoadIndex(w, buildIndex); });
}

}  // namespace gloam
