#pragma once
// A scene file read and checked, before anything of it exists in the world:
// the object tree after prefab expansion and overrides, with every value
// still as written and where it was written (file, JSON pointer, scope).

#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/scene/component_kinds.h"
#include "platform/math.h"
#include "platform/registry.h"

namespace gloam {

struct SceneProblem {
    std::string file;
    std::string pointer;  // JSON pointer into `file`; empty for the whole file
    std::string what;
    // "file: /objects/3/name: what"
    std::string Line() const;
};

// One field value as a file wrote it. What was written is shared, never
// changed: every instance of a prefab holds its values without copying them.
struct PlanValue {
    struct Written {
        nlohmann::json value;
        std::string pointer;
    };
    std::string name;
    std::shared_ptr<const Written> written;
    int file = 0;
    int scope = -1;  // node whose file wrote it (a prefab instance's root), -1: the scene

    const nlohmann::json& value() const { return written->value; }
    const std::string& pointer() const { return written->pointer; }
};

struct PlanComponent {
    const ComponentKind* kind = nullptr;
    std::vector<PlanValue> values;
    int file = 0;
    std::string pointer;
};

struct PlanScript {
    const ClassInfo* cls = nullptr;
    std::vector<PlanValue> values;
    int file = 0;
    std::string pointer;
};

struct PlanNode {
    std::string name;
    std::string tag;
    bool active = true;
    bool hung = false;  // hangs from a wall or the ceiling: nothing need stand under it
    Vec3 position{};
    Vec3 rotation{};  // local Euler angles, degrees
    Vec3 scale{1, 1, 1};
    int scaleFile = -1;        // where the scale was last written (-1: not written)
    std::string scalePointer;  // in files[scaleFile]
    int parent = -1;
    std::vector<int> children;
    std::vector<PlanComponent> components;
    std::vector<PlanScript> scripts;
    std::string prefab;  // the prefab this node is the root of an instance of, if any
    int file = 0;
    std::string pointer;

    PlanComponent* FindComponent(const ComponentKind* k);
    PlanScript* FindScript(const ClassInfo* c);
    const PlanScript* FindScript(std::string_view cls) const;
};

struct PlanMixer {
    std::string name;
    std::vector<std::pair<std::string, float>> params;
};

struct ScenePlan {
    std::string name;
    std::vector<std::string> files;  // files[0] is the scene file
    std::vector<PlanNode> nodes;     // parents before their children
    std::vector<int> roots;
    std::vector<PlanMixer> mixers;
};

}  // namespace gloam
