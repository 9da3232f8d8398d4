#pragma once
// Reads a scene file and the prefabs it uses into a plan, reporting every
// problem of shape: bad JSON, unknown keys, kinds, classes and fields,
// values of the wrong kind, missing prefabs and prefab cycles.

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/scene/plan.h"
#include "engine/services/content.h"
#include "platform/files.h"

namespace gloam {

class SceneReader {
public:
    // `prefabDir` holds the prefab files (<name>.json).
    SceneReader(std::string prefabDir, std::vector<SceneProblem>& problems);
    // Reads the text of a scene file; `file` names it in messages.
    void ReadScene(const std::string& file, const std::string& text, ScenePlan& plan);

    using Doc = nlohmann::ordered_json;

private:
    struct Template {
        bool ok = false;
        std::vector<PlanNode> nodes;  // nodes[0] is the root
    };
    struct Ctx {
        std::vector<PlanNode>& nodes;
        int file;
        int scope;
        int depth = 0;  // of nested objects, so that no file can exhaust the stack
    };

    int ReadObject(const Doc& j, const std::string& ptr, Ctx& ctx, int parent);
    int PlacePrefab(const Doc& j, const std::string& ptr, Ctx& ctx, int parent);
    int NewNode(const Doc& j, const std::string& ptr, Ctx& ctx, int parent);
    void Override(int node, const Doc& j, const std::string& ptr, Ctx& ctx);
    void Patch(int node, const Doc& j, const std::string& ptr, Ctx& ctx, bool isNew);
    void PatchNode(int node, const Doc& j, const std::string& ptr, Ctx& ctx, bool isNew);
    // Components and scripts patch alike through one routine; their rules differ.
    template <class Entry, class Info>
    struct EntryRules;
    template <class Entry, class Info>
    void PatchEntries(int node, const Doc& j, const std::string& ptr, Ctx& ctx,
                      const EntryRules<Entry, Info>& rules);
    template <class Entry, class Info>
    static Entry& EntryOf(std::vector<Entry>& list, const Info* info, const Info* Entry::*member,
                          int file, const std::string& ptr);
    template <class Entry, class Info>
    void PatchFields(std::vector<PlanValue>& values, const Info& info, const Doc& fields,
                     const std::string& ptr, Ctx& ctx, const EntryRules<Entry, Info>& rules);
    void PatchComponents(int node, const Doc& j, const std::string& ptr, Ctx& ctx);
    void PatchScripts(int node, const Doc& j, const std::string& ptr, Ctx& ctx);
    int Instance(const Template& t, int parent, Ctx& ctx);
    const Template* Prefab(const std::string& name, const std::string& ptr, Ctx& ctx);
    void ReadMixers(const Doc& j, ScenePlan& plan);
    void Problem(int file, const std::string& ptr, const std::string& what);
    int FileIndex(const std::string& file);

    std::string prefabDir_;
    std::optional<ContentRoot> content_;  // resolved at the first prefab
    std::vector<SceneProblem>& problems_;
    std::vector<std::string>* files_ = nullptr;
    std::map<std::string, Template> prefabs_;
    std::vector<std::string> loading_;  // prefabs being read, for cycles
};

// Reads a whole file of `kind` (scenes, prefabs and the scene list unless
// told); false when it is missing (`why` left empty), cannot be read or is
// refused unread (a pipe, a device, over the kind's limit: `why` says).
bool ReadTextFile(const std::string& path, std::string& out, std::string* why = nullptr,
                  const FileKind& kind = FileKinds::Scene);

}  // namespace gloam
