#pragma once
// Scene files into the world. A scene is read and checked completely before
// the current one is touched: a file with any problem is never half-loaded,
// the current scene stays and every problem is logged with its file and
// JSON pointer.

#include <string>
#include <vector>

#include "engine/scene/plan.h"
#include "engine/services/content.h"

namespace gloam {

class World;

// The scene list: build index -> scene file (data/scenes/index.json).
struct SceneIndex {
    std::vector<std::pair<int, std::string>>
        scenes;  // by build index, file names relative to scenes/
    const std::string* Find(int buildIndex) const;
    // Reads the list; false (with problems) when it is broken.
    bool Read(const std::string& path, std::vector<SceneProblem>& out);
    // The same for a list's text; `path` names it.
    bool ReadText(const std::string& path, const std::string& text, std::vector<SceneProblem>& out);
    // The path of the scene file of a listed build index; empty, with the
    // problem at its entry, when it links out of the content folder (the
    // folder holding the list's folder). Checked as each file is read.
    std::string PathOf(int buildIndex, std::vector<SceneProblem>& out) const;

private:
    std::string path_;                           // of the list
    std::vector<std::pair<int, size_t>> entry_;  // build index -> its place in "scenes"
};

class SceneLoader {
public:
    // `dataDir` holds scenes/ (with index.json) and prefabs/.
    explicit SceneLoader(std::string dataDir = ContentDir());
    const std::string& DataDir() const { return dataDir_; }
    std::string ScenesDir() const { return dataDir_ + "/scenes"; }
    std::string PrefabsDir() const { return dataDir_ + "/prefabs"; }

    // Reads and checks; true when the plan can be built.
    bool Prepare(const std::string& path, ScenePlan& plan, std::vector<SceneProblem>& out) const;
    bool PrepareText(const std::string& file, const std::string& text, ScenePlan& plan,
                     std::vector<SceneProblem>& out) const;

    // Checks, then replaces the world's scene. False, with the scene kept and
    // the problems logged, when the file has any problem.
    bool Load(World& world, const std::string& path) const;
    bool LoadText(World& world, const std::string& file, const std::string& text) const;
    // Loads the scene of a build index from the scene list.
    bool LoadIndex(World& world, int buildIndex) const;
    // Makes this loader the world's scene source (LoadScene, LoadNow).
    void Install(World& world) const;

    // Problems of the last failed load, as logged.
    const std::vector<SceneProblem>& LastProblems() const { return last_; }

private:
    bool Finish(World& world, const ScenePlan& plan, std::vector<SceneProblem>& problems,
                const std::string& what) const;
    std::string dataDir_;
    mutable std::vector<SceneProblem> last_;
};

}  // namespace gloam
