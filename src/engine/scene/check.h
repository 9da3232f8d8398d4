#pragma once
// Paths in a plan and the checks that need the whole object tree: duplicate
// names among siblings, references that name nothing, bindings to handlers
// that do not exist.

#include <string>
#include <unordered_map>
#include <vector>

#include "engine/scene/plan.h"

namespace gloam {

class PlanPaths {
public:
    explicit PlanPaths(const ScenePlan& plan);
    // The node a reference path names from `scope` (-1: the scene's roots; a
    // leading '/' always starts there; "." is the scope's own root), or -1
    // with the reason in `why`.
    int Resolve(const std::string& path, int scope, std::string* why = nullptr) const;
    // A descendant of `node` by '/'-separated path.
    int Under(int node, const std::string& path, std::string* why = nullptr) const;
    // The full path of a node from the scene's roots.
    std::string PathOf(int node) const;

private:
    int Walk(int from, std::string_view rest, std::string* why) const;
    const ScenePlan& plan_;
    std::unordered_map<std::string, int> roots_;
};

// A reference text of a component or script field: "Path" or "Path:Type".
struct RefText {
    std::string path;
    std::string type;  // empty: the field's own type
    static RefText Split(const std::string& text);
};

// The first component on `node` that is a `type` (or of kind `explicitKind`).
int FindComponentIndex(const PlanNode& node, std::string_view type,
                       std::string_view explicitKind = {});
// The script on `node` a script field of `refType` can hold (or of class `explicitClass`).
int FindScriptIndex(const PlanNode& node, std::type_index refType,
                    std::string_view explicitClass = {});

// With `sceneRefs` false (a prefab on its own), paths from the scene's roots
// ("/HUD/Message") are left for the scenes that use the prefab to check.
void CheckPlan(const ScenePlan& plan, std::vector<SceneProblem>& out, bool sceneRefs = true);

}  // namespace gloam
