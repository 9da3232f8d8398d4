/*
 * Compares neighbours in the scene list: when the level one build index earlier has a NextLevel
 * script and is late enough to show an exit ad, each PlayAd node active from the load in the level
 * after it gives one line. Both levels are read as plans through the loader. An unreadable scene
 * list gives an empty result.
 */
#include "level_rules.h"

#include "engine/scene/loader.h"
#include "engine/scene/reader.h"

namespace gloam {
namespace {

constexpr int kFirstExitAd = 6;  // levels from this build index show an ad at their exit

// One inactive ancestor is enough to switch a node off, so the walk goes up to the root, whose
// parent is negative.
bool ActiveAtLoad(const ScenePlan& plan, int node) {
    for (int n = node; n >= 0; n = plan.nodes[size_t(n)].parent)
        if (!plan.nodes[size_t(n)].active) return false;
    return true;
}

bool HasScript(const ScenePlan& plan, std::string_view cls) {
    for (const PlanNode& n : plan.nodes)
        if (n.FindScript(cls)) return true;
    return false;
}

}  // namespace

std::vector<std::string> CheckLevelRules(const std::string& contentDir) {
    std::vector<std::string> out;
    SceneLoader loader(contentDir);
    SceneIndex index;
    std::vector<SceneProblem> problems;
    if (!index.Read(loader.ScenesDir() + "/index.json", problems)) return out;  // said elsewhere
    auto prepare = [&](int b, ScenePlan& plan) {
        const std::string* file = index.Find(b);
        std::vector<SceneProblem> ignored;  // the scene check reports them
        return file && loader.Prepare(loader.ScenesDir() + "/" + *file, plan, ignored);
    };
    for (auto& [b, file] : index.scenes) {
        ScenePlan before, plan;
        // The ad belongs to level b - 1, so 7 is the first level tested, against the exit of 6.
        // Once b - 1 is prepared it is sure to be in the index, which the message below relies on.
        if (b <= kFirstExitAd || !prepare(b - 1, before) || !HasScript(before, "NextLevel"))
            continue;
        if (!prepare(b, plan)) continue;
        for (size_t i = 0; i < plan.nodes.size(); ++i) {
            const PlanNode& n = plan.nodes[i];
            const PlanScript* ad = n.FindScript("PlayAd");
            if (!ad || !ActiveAtLoad(plan, int(i))) continue;
            out.push_back("scenes/" + file + ": " + ad->pointer + ": PlayAd on '" + n.name +
                          "' listens from the level's start, so the exit advertisement of " +
                          *index.Find(b - 1) +
                          ", watched to the end, collects the star unseen: put it under the "
                          "star's panel (its Canvas), which starts hidden");
        }
    }
    return out;
}

}  // namespace gloam
