/*
 * Checks game data without running the game and returns each problem as a line of text.
 * ValidateScenes picks the files and sends each to the check its name calls for; a scene goes to
 * Validator::File, which prepares a plan and, if that succeeds, runs the checks that need a sound
 * plan. The checks share the scene list, read when the Validator is made, and a cache of models.
 * Problems collect in one list, from which repeated lines are dropped at the end.
 */
#include "engine/scene/validate.h"

#include <algorithm>
#include <filesystem>
#include <map>
#include <set>

#include "engine/devices/model_store.h"
#include "engine/scene/check.h"
#include "engine/scene/json_kinds.h"
#include "engine/scene/reader.h"
#include "engine/scene/shape_check.h"
#include "engine/services/prefs_store.h"
#include "engine/services/settings.h"

namespace gloam {
namespace {

using nlohmann::json;

// An axis-aligned box that grows by points. It starts inside out (lo at 1e30, hi at -1e30), so the
// first point sets both corners: adding (1, 2, 3) gives lo = hi = (1, 2, 3). Ask `empty` before
// Holds, as the starting corners bound nothing.
struct Box {
    Vec3 lo{1e30f, 1e30f, 1e30f}, hi{-1e30f, -1e30f, -1e30f};
    bool empty = true;
    void Add(Vec3 p) {
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z)};
        empty = false;
    }
    // Height is left out: a point far above the walls still counts as held. With hi.x at 5 and a
    // slack of 0.01, x = 5.005 is in and x = 5.02 is out.
    bool Holds(Vec3 p, float slack) const {
        return p.x >= lo.x - slack && p.x <= hi.x + slack && p.z >= lo.z - slack &&
               p.z <= hi.z + slack;
    }
};

struct Pose {
    Vec3 pos{};
    Quat rot{};
    Vec3 scale{1, 1, 1};
    // The order is scale, then rotation, then translation; any other would put children in the
    // wrong place under a scaled or turned parent.
    Vec3 Apply(Vec3 p) const { return pos + rot * Scale(scale, p); }
};

// Composes each node's pose from its parent's in a single pass, so a parent must come before its
// children in the plan; a later parent would still have the default pose. A child at x = 3 under
// an unturned parent at x = 1 with scale 2 lands at 1 + 2 * 3 = 7.
std::vector<Pose> WorldPoses(const ScenePlan& plan) {
    std::vector<Pose> poses(plan.nodes.size());
    for (size_t i = 0; i < plan.nodes.size(); ++i) {
        const PlanNode& n = plan.nodes[i];
        Pose parent = n.parent >= 0 ? poses[size_t(n.parent)] : Pose{};
        poses[i].pos = parent.Apply(n.position);
        // Normalizing at each level keeps rounding errors from growing down a deep tree.
        poses[i].rot = (parent.rot * Quat::Euler(n.rotation)).Normalized();
        poses[i].scale = Scale(parent.scale, n.scale);
    }
    return poses;
}

// Null means the plan sets no such field, and each caller then falls back on a default or reports
// it. The pointer leads into `values`, so it lasts no longer than the plan.
const PlanValue* ValueOf(const std::vector<PlanValue>& values, std::string_view name) {
    for (auto& v : values)
        if (v.name == name) return &v;
    return nullptr;
}

// Needs an array of at least three numbers and does not check it.
Vec3 Vec(const json& j) {
    return {j[0].get<float>(), j[1].get<float>(), j[2].get<float>()};
}

// Runs the checks for one call of ValidateScenes. It keeps references to the loader and the output
// list, so both must outlive it, and its model cache carries over from one scene or prefab to the
// next.
class Validator {
public:
    Validator(const SceneLoader& loader, std::vector<std::string>& out)
        : loader_(loader), out_(out) {
        std::vector<SceneProblem> problems;
        // Problems of the scene list go out here, once, even when the caller named other files.
        index_.Read(loader.ScenesDir() + "/index.json", problems);
        for (auto& p : problems) out_.push_back(p.Line());
    }

    void File(const std::string& path) {
        ScenePlan plan;
        std::vector<SceneProblem> problems;
        // The checks below read values without testing their kinds again, so a plan that fails to
        // prepare must not reach them.
        if (!loader_.Prepare(path, plan, problems)) {
            for (auto& p : problems) out_.push_back(p.Line());
            return;
        }
        PlanPaths paths(plan);
        UnsetReferences(plan);
        Names(plan, paths);
        Exits(plan, path);
        Walls(plan);
        Models(plan);
        // The scene at build index 0 is taken to be the menu. For a file outside the list
        // BuildIndexOf gives -1, which skips the check too.
        if (BuildIndexOf(path) == 0) Menu(plan);
    }

    // A prefab on its own: its shape and its own paths; scene paths wait for the scenes.
    void Prefab(const std::string& name) {
        ScenePlan plan;
        std::vector<SceneProblem> problems;
        SceneReader reader(loader_.PrefabsDir(), problems);
        // The reader takes scenes, so the prefab is wrapped in a scene that places just it:
        // "doors/iron" becomes {"objects": [{"prefab": "doors/iron"}]}.
        reader.ReadScene("prefab " + name, R"({"objects": [{"prefab": ")" + name + R"("}]})", plan);
        // Each step needs what the one before has established, so the first that finds a problem
        // stops the rest.
        if (problems.empty()) CheckPlan(plan, problems, false);
        if (problems.empty()) CheckShapes(plan, problems);
        for (auto& p : problems) out_.push_back(p.Line());
        if (problems.empty()) Models(plan);
    }

    // A problem of a prefab's part that only its placement makes: shown where the
    // scene places the instance when the part came from the prefab file.
    void Report(const ScenePlan& plan, const PlanNode& node, int file, const std::string& ptr,
                const std::string& tail, const std::string& what) {
        // `tail` is the path of the part below its node. With the node at "/objects/3" and the
        // tail "/components/box_collider", a part from another file is reported at
        // "/objects/3/components/box_collider" in the node's file.
        if (file == node.file)
            Report(plan, file, ptr, what);
        else
            Report(plan, node.file, node.pointer + tail, what);
    }

    void Report(const ScenePlan& plan, int file, const std::string& ptr, const std::string& what) {
        out_.push_back(SceneProblem{plan.files[size_t(file)], ptr, what}.Line());
    }

private:
    int BuildIndexOf(const std::string& path) const {
        std::error_code ec;
        // Compares the files themselves, not the spelling of their paths, so a relative path or
        // one through a link still finds its entry. With the error code a missing file compares as
        // different instead of throwing.
        for (auto& [i, f] : index_.scenes)
            if (std::filesystem::equivalent(loader_.ScenesDir() + "/" + f, path, ec)) return i;
        return -1;
    }

    void UnsetReferences(const ScenePlan& plan) {
        for (const PlanNode& n : plan.nodes)
            for (const PlanScript& s : n.scripts)
                for (const FieldInfo& f : s.cls->fields) {
                    bool ref = f.kind == FieldKind::Object || f.kind == FieldKind::Component ||
                               f.kind == FieldKind::Script || f.kind == FieldKind::Asset;
                    // Any value at all counts as set here, even one that leads nowhere. Private
                    // and optional fields may stay unset.
                    if (!ref || f.isPrivate || f.optional || ValueOf(s.values, f.name)) continue;
                    std::string tail =
                        "/scripts/" + PointerToken(s.cls->name) + "/" + PointerToken(f.name);
                    Report(plan, n, s.file, s.pointer + "/" + PointerToken(f.name), tail,
                           "field '" + f.name + "' of class '" + s.cls->name + "' is not set");
                }
    }

    // The clips and triggers each script's registration says its fields' targets offer.
    void Names(const ScenePlan& plan, const PlanPaths& paths) {
        for (const PlanNode& n : plan.nodes)
            for (const PlanScript& s : n.scripts)
                for (const FieldInfo& f : s.cls->fields) {
                    if (f.plays.empty() && f.sets.empty()) continue;
                    const PlanValue* v = ValueOf(s.values, f.name);
                    // An unset field has no target to ask; if it had to be set, UnsetReferences
                    // reports it.
                    if (!v || !v->value().is_string()) continue;
                    for (const std::string& clip : f.plays)
                        NeedName(plan, paths, *v, {s.cls->name, f.name, false, clip});
                    for (const std::string& trigger : f.sets)
                        NeedName(plan, paths, *v, {s.cls->name, f.name, true, trigger});
                }
    }

    // A clip or trigger name that a script field's target must offer.
    struct NameNeed {
        // The strings are borrowed, so a NameNeed must not outlive the class registration it was
        // made from. `trigger` settles both the kind of component looked for and the list searched
        // in it.
        const std::string& cls;
        const std::string& field;
        bool trigger;  // false: a clip of a clip player; true: a trigger of an animator
        const std::string& name;
    };

    void NeedName(const ScenePlan& plan, const PlanPaths& paths, const PlanValue& v,
                  const NameNeed& need) {
        // The text holds a path and a component type. The path is resolved from the value's own
        // scope, so the same text can mean different objects in two instances of a prefab.
        RefText r = RefText::Split(v.value().get<std::string>());
        int target = paths.Resolve(r.path, v.scope);
        if (target < 0) return;
        const PlanNode& t = plan.nodes[size_t(target)];
        int ci = FindComponentIndex(t, need.trigger ? "animator" : "clip_player", r.type);
        if (ci < 0) return;  // the loader reports a wrong target
        if (Offers(t.components[size_t(ci)], need)) return;
        Report(plan, v.file, v.pointer(),
               std::string(need.trigger ? "animator" : "clip player") + " '" +
                   paths.PathOf(target) + "' has no " + (need.trigger ? "trigger '" : "clip '") +
                   need.name + "' (" + need.cls + "." + need.field +
                   (need.trigger ? " sets it)" : " plays it)"));
    }

    // An animator offers the "trigger" of each of its states, a clip player the "name" of each of
    // its clips. With the list unset nothing is offered, so the need is reported.
    static bool Offers(const PlanComponent& c, const NameNeed& need) {
        const PlanValue* list = ValueOf(c.values, need.trigger ? "states" : "clips");
        if (!list) return false;
        for (const json& e : list->value())
            if (e.value(need.trigger ? "trigger" : "name", "") == need.name) return true;
        return false;
    }

    // Each model's file, read as the game would (once per file), and the
    // material it asks every part to wear.
    void Models(const ScenePlan& plan) {
        for (const PlanNode& n : plan.nodes)
            for (const PlanComponent& c : n.components)
                if (c.kind->name == "model") Model(plan, c);
    }

    // Reports at most one problem per component, in order: no file named, file unreadable,
    // material not found. A material that is unset, not a string or empty is not looked up.
    void Model(const ScenePlan& plan, const PlanComponent& c) {
        const PlanValue* file = ValueOf(c.values, "file");
        if (!file) return Report(plan, c.file, c.pointer, "a model names no file");
        const std::string name = file->value().get<std::string>();
        // The reference stays good while the cache grows, because a std::map does not move its
        // entries.
        const ModelRead& read = ReadModelOnce(name);
        if (!read.data)
            return Report(plan, file->file, file->pointer(), "model '" + name + "': " + read.why);
        const PlanValue* mat = ValueOf(c.values, "material");
        if (!mat || !mat->value().is_string()) return;
        std::string m = mat->value().get<std::string>();
        if (!m.empty() && read.data->FindMaterial(m) < 0)
            Report(plan, mat->file, mat->pointer(),
                   "model '" + name + "' has no material '" + m + "'");
    }

    struct ModelRead {
        std::shared_ptr<ModelData> data;  // null: it could not be read, for `why`
        std::string why;
    };
    // The first request for a name inserts an entry and fills it; later ones return it as it is.
    // Failures are kept as well, so a broken model is read once yet reported at each place that
    // uses it.
    const ModelRead& ReadModelOnce(const std::string& name) {
        auto [it, fresh] = models_.try_emplace(name);
        if (fresh) {
            it->second.data = std::make_shared<ModelData>();
            // A failed read may leave the model half filled; dropping it makes null data the one
            // sign of failure.
            if (!LoadContentModel(loader_.DataDir(), name, *it->second.data, it->second.why))
                it->second.data.reset();
        }
        return it->second;
    }

    void Exits(const ScenePlan& plan, const std::string& path) {
        int index = BuildIndexOf(path);
        for (const PlanNode& n : plan.nodes)
            for (const PlanScript& s : n.scripts) {
                // Applies to scripts whose class is registered as loading the next build index. In
                // the scene at index 2 such a script needs an entry 3; a scene outside the list
                // has no next index to look for.
                if (!s.cls->loadsNextBuildIndex) continue;
                if (index < 0)
                    Report(plan, s.file, s.pointer,
                           s.cls->name + " in a scene that the scene list does not hold");
                else if (!index_.Find(index + 1))
                    Report(plan, s.file, s.pointer,
                           s.cls->name + " loads build index " + std::to_string(index + 1) +
                               ", which the scene list lacks");
            }
    }

    // The build indices that the menu's buttons load, as their handlers'
    // registrations declare; an entry no button reaches loads nothing.
    void Menu(const ScenePlan& plan) {
        // A set, so an index that several buttons load is reported once, and in rising order.
        std::set<int> bound;
        for (const PlanNode& n : plan.nodes)
            for (const PlanComponent& c : n.components)
                for (const PlanValue& v : c.values)
                    if (v.name == "onPress" && v.value().is_array()) BoundLoads(v.value(), bound);
        for (int i : bound)
            if (!index_.Find(i))
                out_.push_back(loader_.ScenesDir() +
                               "/index.json: the level select loads build index " +
                               std::to_string(i) + ", which the scene list lacks");
    }

    static void BoundLoads(const json& bindings, std::set<int>& out) {
        for (const json& text : bindings) {
            BindingText b;
            // Bindings that are not text or do not parse are passed over, as are unknown classes
            // and handlers below; they add no index.
            if (!text.is_string() || !BindingText::Parse(text.get<std::string>(), b)) continue;
            const ClassInfo* cls = Registry::Get().Find(b.cls);
            const HandlerInfo* h = cls ? cls->FindHandler(b.handler) : nullptr;
            if (h) out.insert(h->loads.begin(), h->loads.end());
        }
    }

    // Zones are where the player acts; each must lie within the level's walls.
    void Walls(const ScenePlan& plan) {
        std::vector<Pose> poses = WorldPoses(plan);
        Box walls = WallBox(plan, poses);
        // With no static solid collider there are no walls to lie outside of.
        if (walls.empty) return;
        for (size_t i = 0; i < plan.nodes.size(); ++i)
            for (const PlanComponent& c : plan.nodes[i].components) {
                if (!IsZone(c)) continue;
                const PlanValue* center = ValueOf(c.values, "center");
                // Tests the zone's center, not its extent, so a zone that reaches through a wall
                // passes while its center is inside. An unset center is the object's origin.
                Vec3 p = poses[i].Apply(center ? Vec(center->value()) : Vec3{});
                // The slack keeps rounding in the poses from flagging a center right on the edge.
                if (walls.Holds(p, 0.01f)) continue;
                PlanPaths paths(plan);
                Report(plan, plan.nodes[i], c.file, c.pointer, "/components/" + c.kind->name,
                       "zone of '" + paths.PathOf(int(i)) + "' lies outside the level's walls");
            }
    }

    // Goes by the kind's name: a kind with "zone" in it is held to the walls and never counts as
    // one, so mind this when naming a new kind.
    static bool IsZone(const PlanComponent& c) {
        return c.kind->name.find("zone") != std::string::npos;
    }

    // The box around the level's static solid colliders, in world terms.
    static Box WallBox(const ScenePlan& plan, const std::vector<Pose>& poses) {
        // One box spans every static solid, floors and props included, so a gap between two rooms
        // still counts as inside.
        Box walls;
        for (size_t i = 0; i < plan.nodes.size(); ++i)
            for (const PlanComponent& c : plan.nodes[i].components)
                if (IsStaticSolid(c)) AddCorners(walls, poses[i], c);
        return walls;
    }

    static bool IsStaticSolid(const PlanComponent& c) {
        if (!c.kind->Is("collider") || IsZone(c)) return false;
        const PlanValue* body = ValueOf(c.values, "body");
        // A collider with `body` set to true is left out; an unset `body` means static.
        return !(body && body->value().get<bool>());
    }

    static void AddCorners(Box& box, const Pose& pose, const PlanComponent& c) {
        const PlanValue* center = ValueOf(c.values, "center");
        Vec3 ce = center ? Vec(center->value()) : Vec3{};
        Vec3 h = HalfExtents(c);
        // The three bits of k pick the signs: k = 5 (binary 101) is the corner +x, -y, +z. All
        // eight go through the pose, since after a rotation any of them may be the outermost.
        for (int k = 0; k < 8; ++k)
            box.Add(
                pose.Apply(ce + Vec3{k & 1 ? h.x : -h.x, k & 2 ? h.y : -h.y, k & 4 ? h.z : -h.z}));
    }

    // Half the size of a solid collider along each axis of its object.
    static Vec3 HalfExtents(const PlanComponent& c) {
        if (c.kind->Is("box_collider")) {
            const PlanValue* half = ValueOf(c.values, "halfExtents");
            // The fallbacks here and below (0.5 for half extents and radius, 2 for height) repeat
            // those in the shape check; change them together.
            return half ? Vec(half->value()) : Vec3{0.5f, 0.5f, 0.5f};
        }
        const PlanValue* radius = ValueOf(c.values, "radius");
        const PlanValue* height = ValueOf(c.values, "height");
        float r = radius ? radius->value().get<float>() : 0.5f;
        // The height includes the round ends, so half of it is the reach along y, but never less
        // than the radius. Radius 0.5 with height 2 gives 1; with height 0.6 it gives 0.5, a
        // sphere. A collider that is neither box nor capsule is measured as a sphere.
        float hy = c.kind->Is("capsule_collider")
                       ? std::max(r, (height ? height->value().get<float>() : 2.0f) / 2)
                       : r;
        return {r, hy, r};
    }

    const SceneLoader& loader_;
    std::map<std::string, ModelRead> models_;
    std::vector<std::string>& out_;
    SceneIndex index_;
};

std::string BaseName(const std::string& path) {
    return std::filesystem::path(path).filename().string();
}

// Runs the settings check for its message alone; the values read are thrown away, and an empty
// message means no problem.
void Settings(const std::string& path, std::vector<std::string>& out) {
    GameSettings ignored;
    std::string problem = CheckSettings(path, ignored);
    if (!problem.empty()) out.push_back(problem);
}

// The scene files of the list, each as the game would read it (a link out of
// the content folder is a problem instead).
std::vector<std::string> ListedScenes(const SceneLoader& loader,
                                      std::vector<SceneProblem>& problems) {
    SceneIndex index;
    std::vector<SceneProblem> ignored;  // already reported by the validator
    index.Read(loader.ScenesDir() + "/index.json", ignored);
    // An entry whose path comes back empty is left out, so it is not also reported as an
    // unreadable scene.
    std::vector<std::string> list;
    for (auto& [i, f] : index.scenes)
        if (std::string path = index.PathOf(i, problems); !path.empty()) list.push_back(path);
    return list;
}

}  // namespace

// Climbs from the file's own folder to the nearest one that holds scenes/index.json, or returns an
// empty string. For /game/data/scenes/a.json it tries /game/data/scenes, then finds the list from
// /game/data.
std::string ContentFolderOf(const std::string& file) {
    std::error_code ec;
    // Made absolute because a relative path could run out of parents too early, and normalized so
    // that ".." does not count as a folder to climb from.
    std::filesystem::path p = std::filesystem::absolute(file, ec).lexically_normal();
    for (p = p.parent_path(); !p.empty(); p = p.parent_path()) {
        if (std::filesystem::exists(p / "scenes" / "index.json", ec)) return p.string();
        // The root is its own parent, so without this stop the loop would not end.
        if (p == p.root_path()) break;
    }
    return {};
}

// For a missing file `why` stays empty and the message leaves out the brackets. The values read
// are dropped; the problems are what counts.
void ValidatePrefs(const std::string& path, std::vector<std::string>& out) {
    std::string text, why;
    if (!ReadTextFile(path, text, &why, FileKinds::Preferences))
        return out.push_back(path + ": cannot read the file" +
                             (why.empty() ? "" : " (" + why + ")"));
    PrefsValues values;
    for (const PrefsProblem& p : ReadPrefsText(path, text, values))
        out.push_back(path + ": " + p.what);
}

// With files given, checks those; with none, checks the listed scenes, then the settings and every
// prefab below the prefab folder.
std::vector<std::string> ValidateScenes(const SceneLoader& loader,
                                        const std::vector<std::string>& files) {
    std::vector<std::string> out;
    // Must exist even if no scene follows: its constructor reports the problems of the scene list,
    // which ListedScenes ignores.
    Validator v(loader, out);
    std::vector<std::string> list = files;
    std::vector<SceneProblem> problems;
    if (list.empty()) list = ListedScenes(loader, problems);
    for (const std::string& f : list) {
        // Files the game reads besides scenes are told apart by their names.
        if (BaseName(f) == "settings.json")
            Settings(f, out);
        else if (BaseName(f) == "prefs.json")
            ValidatePrefs(f, out);
        else if (BaseName(f) == "index.json")
            SceneIndex().Read(f, problems);
        else
            v.File(f);
    }
    // The validator writes to `out` directly; the problems of listed paths and of an index.json
    // named by the caller were kept apart and join it here.
    for (auto& p : problems) out.push_back(p.Line());
    if (files.empty()) {
        // A data folder without settings runs on the built-in ones; a broken file is a fault.
        std::string settings = loader.DataDir() + "/settings.json";
        if (std::filesystem::exists(settings)) Settings(settings, out);
        // With an error code, a missing prefab folder gives an empty walk instead of an exception.
        std::error_code ec;
        std::vector<std::string> prefabs;
        // Prefabs in folders are named by their path below the prefab directory.
        for (auto& e : std::filesystem::recursive_directory_iterator(loader.PrefabsDir(), ec))
            if (e.is_regular_file() && e.path().extension() == ".json") {
                // "doors/iron.json" below the prefab folder becomes "doors/iron", with forward
                // slashes on each platform, which is how scenes name it.
                auto rel = std::filesystem::relative(e.path(), loader.PrefabsDir(), ec);
                prefabs.push_back(rel.replace_extension().generic_string());
            }
        // A directory walk has no fixed order; sorting keeps the output the same from run to run.
        std::sort(prefabs.begin(), prefabs.end());
        for (const std::string& p : prefabs) v.Prefab(p);
    }
    // A prefab's problem shows in each scene that uses it; say it once.
    std::vector<std::string> unique;
    // The first of equal lines stays in its place, so the order of the checks is kept. Lines count
    // as equal when their whole text matches, file and pointer included.
    for (auto& l : out)
        if (std::find(unique.begin(), unique.end(), l) == unique.end()) unique.push_back(l);
    return unique;
}

}  // namespace gloam
