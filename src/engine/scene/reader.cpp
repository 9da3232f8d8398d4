/*
 * Reads a scene's JSON text into a ScenePlan, a flat list of nodes that refer to each other by
 * index, and reports problems with file and JSON pointer, reading on where it can. ReadObject
 * makes a node, either empty or copied from a prefab template, then patches the object's own
 * values over it and recurses into its children. Prefab files go through the same ReadObject into
 * templates, which are cached and copied by Instance. Components and scripts share one set of
 * patch functions, told apart by EntryRules. ReadScene has to run first, as it sets the file list
 * that reports use.
 */
#include "engine/scene/reader.h"

#include <algorithm>
#include <filesystem>
#include <functional>
#include <sstream>

#include "engine/scene/json_kinds.h"
#include "engine/services/content.h"
#include "engine/services/json_file.h"

namespace gloam {
namespace {

using Doc = SceneReader::Doc;
// Keeps the recursion of ReadObject bounded, so nesting that is too deep ends in a problem. The
// depth runs on into prefab files, as Prefab hands ctx.depth to the inner context.
constexpr int kMaxDepth = 64;

const std::vector<std::string> kObjectKeys = {"name",     "tag",      "active", "hung",
                                              "position", "rotation", "scale",  "components",
                                              "scripts",  "children", "prefab", "overrides"};

bool Allowed(const std::vector<std::string>& keys, const std::string& k) {
    return std::find(keys.begin(), keys.end(), k) != keys.end();
}

// Reports the problems of a custom field's structure; references wait for the whole tree.
class ShapeCheck : public FieldCheck {
public:
    // base is the pointer of the field being checked, so a place of "/1" is reported as
    // ".../onPress/1". Problems go straight into the reader's list, where PatchComponents notices
    // them by its size.
    ShapeCheck(std::vector<SceneProblem>& out, std::string file, std::string base)
        : out_(out), file_(std::move(file)), base_(std::move(base)) {}
    void Problem(const std::string& where, const std::string& what) override {
        out_.push_back({file_, base_ + where, what});
    }
    // These stay silent because an object that a text names may come later in the file and have no
    // node yet.
    void NeedChild(const std::string&, const std::string&) override {}
    void NeedHandler(const std::string&, const std::string&, const std::string&, const std::string&,
                     bool) override {}

private:
    std::vector<SceneProblem>& out_;
    std::string file_, base_;
};

// Names may sit in folders of the prefab directory ("props/table"); each part is
// plain, so a name never leaves the directory.
bool SafePrefabName(const std::string& n) {
    // A dot is not among the accepted characters, so "../x" fails, and so does "props/table.json":
    // Prefab adds the ending itself. A slash at either end or a doubled one would leave an empty
    // folder name.
    if (n.empty() || n.size() > 100 || n.front() == '/' || n.back() == '/') return false;
    if (n.find("//") != std::string::npos) return false;
    return std::all_of(n.begin(), n.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
               c == '_' || c == '-' || c == '/';
    });
}

// The content folder, which holds the prefab folder.
std::string ContentOf(const std::string& prefabDir) {
    // "data/prefabs/" has no file name after its last slash, so the first parent_path only drops
    // that slash. Without this step the second one would return the prefab folder instead of
    // "data".
    std::filesystem::path p = std::filesystem::path(prefabDir).lexically_normal();
    if (!p.has_filename()) p = p.parent_path();
    return p.parent_path().string();
}

// The node at a '/'-separated path of names below `node`; -1 when there is none.
int PartOf(const std::vector<PlanNode>& nodes, int node, std::string_view path) {
    int target = node;
    // For "leg/foot" the first round looks for a child named "leg" and leaves "foot", the second
    // looks below that child. An empty path returns node itself. There is no break on a match, so
    // of two children with the same name the later one is taken.
    while (!path.empty() && target >= 0) {
        size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        int found = -1;
        for (int c : nodes[size_t(target)].children)
            if (nodes[size_t(c)].name == part) found = c;
        target = found;
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    }
    return target;
}

// Keeps at most one value per field name. A later write takes the place of the earlier one, so an
// instance's value replaces its prefab's and the order of the list stays as first written.
void SetValue(std::vector<PlanValue>& values, PlanValue v) {
    for (auto& e : values)
        if (e.name == v.name) {
            e = std::move(v);
            return;
        }
    values.push_back(std::move(v));
}

void RemoveValue(std::vector<PlanValue>& values, const std::string& name) {
    values.erase(
        std::remove_if(values.begin(), values.end(), [&](auto& v) { return v.name == name; }),
        values.end());
}

}  // namespace

std::string SceneProblem::Line() const {
    return pointer.empty() ? file + ": " + what : file + ": " + pointer + ": " + what;
}

PlanComponent* PlanNode::FindComponent(const ComponentKind* k) {
    for (auto& c : components)
        if (c.kind == k) return &c;
    return nullptr;
}

PlanScript* PlanNode::FindScript(const ClassInfo* c) {
    for (auto& s : scripts)
        if (s.cls == c) return &s;
    return nullptr;
}

const PlanScript* PlanNode::FindScript(std::string_view cls) const {
    for (auto& s : scripts)
        if (s.cls->name == cls) return &s;
    return nullptr;
}

// Callers tell a missing file from an unreadable one by why: it is cleared for a missing file and
// holds the reason when reading failed. Prefab uses this to choose between "no prefab named" and
// "cannot be read".
bool ReadTextFile(const std::string& path, std::string& out, std::string* why,
                  const FileKind& kind) {
    std::string reason;
    ReadResult r = ReadWholeFile(path, kind, out, &reason);
    if (why) *why = r == ReadResult::Missing ? std::string() : reason;
    return r == ReadResult::Read;
}

// problems is kept by reference and must outlive the reader; PrepareText relies on new entries
// showing up in its own list.
SceneReader::SceneReader(std::string prefabDir, std::vector<SceneProblem>& problems)
    : prefabDir_(std::move(prefabDir)), problems_(problems) {}

void SceneReader::Problem(int file, const std::string& ptr, const std::string& what) {
    problems_.push_back({(*files_)[size_t(file)], ptr, what});
}

// Gives a file one index however often it is named. ReadScene asks first, so with an empty plan
// the scene file gets 0, which ReadMixers counts on.
int SceneReader::FileIndex(const std::string& file) {
    auto it = std::find(files_->begin(), files_->end(), file);
    if (it != files_->end()) return int(it - files_->begin());
    files_->push_back(file);
    return int(files_->size()) - 1;
}

void SceneReader::ReadScene(const std::string& file, const std::string& text, ScenePlan& plan) {
    // Has to come before any report, as Problem looks up the file name through files_.
    files_ = &plan.files;
    int fi = FileIndex(file);
    Doc doc;
    JsonError error;
    if (!ParseJsonText(text, file, doc, error)) return Problem(fi, "", error.Message());
    if (!doc.is_object())
        return Problem(fi, "",
                       "a scene file holds an object, not " + Describe(nlohmann::json(doc)));
    for (auto& [k, v] : doc.items())
        if (!Allowed({"name", "mixers", "objects"}, k))
            Problem(fi, "/" + PointerToken(k), "unknown field '" + k + "'");
    if (doc.contains("name")) {
        if (doc["name"].is_string())
            plan.name = doc["name"].get<std::string>();
        else
            Problem(fi, "/name", "expected a string, got " + Describe(nlohmann::json(doc["name"])));
    }
    if (doc.contains("mixers")) ReadMixers(doc["mixers"], plan);
    if (!doc.contains("objects")) return;
    if (!doc["objects"].is_array()) return Problem(fi, "/objects", "expected an array of objects");
    Ctx ctx{plan.nodes, fi, -1};
    for (size_t i = 0; i < doc["objects"].size(); ++i) {
        int n = ReadObject(doc["objects"][i], "/objects/" + std::to_string(i), ctx, -1);
        // A refused object gives -1 and must not become a root, as roots holds indexes into
        // plan.nodes.
        if (n >= 0) plan.roots.push_back(n);
    }
}

void SceneReader::ReadMixers(const Doc& j, ScenePlan& plan) {
    if (!j.is_array()) return Problem(0, "/mixers", "expected an array of mixers");
    for (size_t i = 0; i < j.size(); ++i) {
        std::string p = "/mixers/" + std::to_string(i);
        const Doc& m = j[i];
        if (!m.is_object() || !m.contains("name") || !m["name"].is_string()) {
            Problem(0, p, "a mixer is an object with a name and params");
            continue;
        }
        PlanMixer mixer;
        mixer.name = m["name"].get<std::string>();
        for (auto& [k, v] : m.items())
            if (k != "name" && k != "params")
                Problem(0, p + "/" + PointerToken(k), "unknown field '" + k + "'");
        if (m.contains("params")) {
            if (!m["params"].is_object()) {
                Problem(0, p + "/params",
                        "expected an object of parameter names and values in decibels");
                continue;
            }
            // A parameter that is not a number is reported and left out while the rest of the
            // mixer is kept; if params itself is no object, the whole mixer is dropped.
            for (auto& [k, v] : m["params"].items()) {
                if (!v.is_number())
                    Problem(0, p + "/params/" + PointerToken(k), "expected a number");
                else
                    mixer.params.emplace_back(k, v.get<float>());
            }
        }
        plan.mixers.push_back(std::move(mixer));
    }
}

int SceneReader::ReadObject(const Doc& j, const std::string& ptr, Ctx& ctx, int parent) {
    if (ctx.depth >= kMaxDepth) {
        Problem(ctx.file, ptr, "objects nest deeper than " + std::to_string(kMaxDepth) + " levels");
        return -1;
    }
    // Counts this call for as long as it runs. The destructor takes the level off again on each
    // return path, so siblings start from the same depth.
    struct Deeper {
        int& d;
        explicit Deeper(int& v) : d(++v) {}
        ~Deeper() { --d; }
    } deeper(ctx.depth);
    if (!j.is_object()) {
        Problem(ctx.file, ptr, "expected an object, got " + Describe(nlohmann::json(j)));
        return -1;
    }
    for (auto& [k, v] : j.items())
        if (!Allowed(kObjectKeys, k))
            Problem(ctx.file, ptr + "/" + PointerToken(k), "unknown field '" + k + "'");
    bool placed = j.contains("prefab");
    int node = placed ? PlacePrefab(j, ptr, ctx, parent) : NewNode(j, ptr, ctx, parent);
    if (node < 0) return -1;
    // Taken only now, because the calls above add to ctx.nodes and can move its elements. For the
    // same reason n is not used after Patch, which may add children; the index node stays good.
    PlanNode& n = ctx.nodes[size_t(node)];
    n.file = ctx.file;
    n.pointer = ptr;
    // A prefab instance need not give a name, hence !placed for isNew. Overrides come last, so
    // they win over values set here and can also reach children that Patch has just added.
    Patch(node, j, ptr, ctx, !placed);
    if (placed && j.contains("overrides")) Override(node, j, ptr, ctx);
    return node;
}

int SceneReader::PlacePrefab(const Doc& j, const std::string& ptr, Ctx& ctx, int parent) {
    if (!j["prefab"].is_string()) {
        Problem(ctx.file, ptr + "/prefab", "expected a prefab name");
        return -1;
    }
    std::string name = j["prefab"].get<std::string>();
    const Template* t = Prefab(name, ptr + "/prefab", ctx);
    if (!t) return -1;
    int node = Instance(*t, parent, ctx);
    ctx.nodes[size_t(node)].prefab = name;
    return node;
}

int SceneReader::NewNode(const Doc& j, const std::string& ptr, Ctx& ctx, int parent) {
    int node = int(ctx.nodes.size());
    ctx.nodes.emplace_back();
    ctx.nodes.back().parent = parent;
    if (parent >= 0) ctx.nodes[size_t(parent)].children.push_back(node);
    if (j.contains("overrides"))
        Problem(ctx.file, ptr + "/overrides", "only prefab instances take overrides");
    return node;
}

// An instance's changes to the parts of its prefab, each by its path of names.
void SceneReader::Override(int node, const Doc& j, const std::string& ptr, Ctx& ctx) {
    const Doc& o = j["overrides"];
    if (!o.is_object())
        return Problem(ctx.file, ptr + "/overrides", "expected an object of paths and changes");
    for (auto& [path, patch] : o.items()) {
        std::string p = ptr + "/overrides/" + PointerToken(path);
        int target = PartOf(ctx.nodes, node, path);
        if (target < 0) {
            Problem(ctx.file, p,
                    "no object '" + path + "' in prefab '" + j["prefab"].get<std::string>() + "'");
            continue;
        }
        if (!patch.is_object()) {
            Problem(ctx.file, p, "expected an object of changes");
            continue;
        }
        // An override changes a part in place, so it cannot turn that part into an instance. After
        // such a report the patch's other fields are still read and checked.
        for (auto& [k, v] : patch.items())
            if (k == "prefab" || k == "overrides" || !Allowed(kObjectKeys, k))
                Problem(ctx.file, p + "/" + PointerToken(k),
                        "unknown field '" + k + "' in an override");
        Patch(target, patch, p, ctx, false);
    }
}

// The object's own values: name, tag, active, hung, position, rotation and scale.
void SceneReader::PatchNode(int node, const Doc& j, const std::string& ptr, Ctx& ctx, bool isNew) {
    // Writes out only when the value is good, so a missing or refused one leaves what the node
    // had. KindProblem must pass before v[0] to v[2] are read. Only scale allows a lone number: 2
    // becomes {2, 2, 2}.
    auto vec3 = [&](const char* key, Vec3& out, bool allowNumber) {
        if (!j.contains(key)) return;
        const Doc& v = j[key];
        if (allowNumber && v.is_number()) {
            float s = v.get<float>();
            out = {s, s, s};
            return;
        }
        std::string p = KindProblem(FieldKind::Vec3, nlohmann::json(v));
        if (!p.empty()) return Problem(ctx.file, ptr + "/" + key, p);
        out = {v[0].get<float>(), v[1].get<float>(), v[2].get<float>()};
    };
    auto text = [&](const char* key, std::string& out) {
        if (!j.contains(key)) return;
        if (!j[key].is_string()) return Problem(ctx.file, ptr + "/" + key, "expected a string");
        out = j[key].get<std::string>();
    };
    {
        PlanNode& n = ctx.nodes[size_t(node)];
        text("name", n.name);
        if (isNew && !j.contains("name")) Problem(ctx.file, ptr, "an object needs a name");
        // PartOf splits paths at '/', so an override could not reach a part whose name holds one.
        if (j.contains("name") && n.name.find('/') != std::string::npos)
            Problem(ctx.file, ptr + "/name", "a name cannot hold '/'");
        if (HasControlCharacter(n.name))
            Problem(ctx.file, ptr + "/name", "a name cannot hold control characters");
        text("tag", n.tag);
        if (j.contains("active")) {
            if (j["active"].is_boolean())
                n.active = j["active"].get<bool>();
            else
                Problem(ctx.file, ptr + "/active", "expected true or false");
        }
        if (j.contains("hung")) {
            if (j["hung"].is_boolean())
                n.hung = j["hung"].get<bool>();
            else
                Problem(ctx.file, ptr + "/hung", "expected true or false");
        }
        vec3("position", n.position, false);
        vec3("rotation", n.rotation, false);
        vec3("scale", n.scale, true);
        if (j.contains("scale")) {
            n.scaleFile = ctx.file;
            n.scalePointer = ptr + "/scale";
        }
    }
}

void SceneReader::Patch(int node, const Doc& j, const std::string& ptr, Ctx& ctx, bool isNew) {
    PatchNode(node, j, ptr, ctx, isNew);
    if (j.contains("components")) PatchComponents(node, j["components"], ptr + "/components", ctx);
    if (j.contains("scripts")) PatchScripts(node, j["scripts"], ptr + "/scripts", ctx);
    // Objects listed here become new nodes below this one; a child that came with the prefab is
    // changed through overrides, not by repeating its name. ReadObject may move the elements of
    // ctx.nodes, so only the index node is passed on.
    if (j.contains("children")) {
        const Doc& ch = j["children"];
        if (!ch.is_array())
            return Problem(ctx.file, ptr + "/children", "expected an array of objects");
        for (size_t i = 0; i < ch.size(); ++i)
            ReadObject(ch[i], ptr + "/children/" + std::to_string(i), ctx, node);
    }
}

// How a node's components and its scripts differ when a file patches them:
// where they live, what they are called and how a field is checked.
template <class Entry, class Info>
struct SceneReader::EntryRules {
    const char* holds;  // "component kinds"
    const char* named;  // "component kind"
    const char* owner;  // what a field belongs to in messages: "component kind", "class"
    std::vector<Entry>& (*list)(PlanNode&);
    const Info* Entry::*info;
    const Info* (*find)(const std::string& name);
    // Whether level data may set the field (reported when not).
    std::function<bool(const Info&, const std::string& field, const std::string& ptr)> known;
    // Whether the value suits the field (reported when not).
    std::function<bool(const Info&, const std::string& field, const nlohmann::json& v,
                       const std::string& ptr)>
        valid;
};

template <class Entry, class Info>
void SceneReader::PatchEntries(int node, const Doc& j, const std::string& ptr, Ctx& ctx,
                               const EntryRules<Entry, Info>& rules) {
    if (!j.is_object())
        return Problem(ctx.file, ptr, std::string("expected an object of ") + rules.holds);
    for (auto& [name, fields] : j.items()) {
        std::string p = ptr + "/" + PointerToken(name);
        const Info* info = rules.find(name);
        if (!info) {
            Problem(ctx.file, p, std::string("unknown ") + rules.named + " '" + name + "'");
            continue;
        }
        std::vector<Entry>& list = rules.list(ctx.nodes[size_t(node)]);
        // Removing an entry that the node does not have changes nothing and is not reported.
        if (fields.is_null()) {  // an instance drops an entry of its prefab
            list.erase(std::remove_if(list.begin(), list.end(),
                                      [&](const Entry& e) { return e.*rules.info == info; }),
                       list.end());
            continue;
        }
        if (!fields.is_object()) {
            Problem(ctx.file, p,
                    "expected an object of fields, got " + Describe(nlohmann::json(fields)));
            continue;
        }
        // An empty object of fields still gets here, so "image": {} adds the component with no
        // values written.
        Entry& entry = EntryOf(list, info, rules.info, ctx.file, p);
        PatchFields(entry.values, *info, fields, p, ctx, rules);
    }
}

// Finds the node's entry for info or appends one, so a node holds at most one entry per kind or
// class. An entry that came from a prefab keeps its file and pointer; only a new one takes those
// of the caller. The reference is good until the list changes.
template <class Entry, class Info>
Entry& SceneReader::EntryOf(std::vector<Entry>& list, const Info* info, const Info* Entry::*member,
                            int file, const std::string& ptr) {
    for (Entry& e : list)
        if (e.*member == info) return e;
    Entry& e = list.emplace_back();
    e.*member = info;
    e.file = file;
    e.pointer = ptr;
    return e;
}

template <class Entry, class Info>
void SceneReader::PatchFields(std::vector<PlanValue>& values, const Info& info, const Doc& fields,
                              const std::string& ptr, Ctx& ctx,
                              const EntryRules<Entry, Info>& rules) {
    for (auto& [fname, value] : fields.items()) {
        std::string fp = ptr + "/" + PointerToken(fname);
        // Must come before the rules are asked: they look the field up by name again and use the
        // result without testing it for null.
        if (!info.FindField(fname)) {
            Problem(ctx.file, fp,
                    "unknown field '" + fname + "' of " + rules.owner + " '" + info.name + "'");
            continue;
        }
        // Tested before null, so a script's private field can be neither set nor removed by level
        // data.
        if (!rules.known(info, fname, fp)) continue;
        if (value.is_null()) {
            RemoveValue(values, fname);
            continue;
        }
        nlohmann::json v(value);
        if (!rules.valid(info, fname, v, fp)) continue;
        // File and scope are stored with the value, and SetValue replaces the entry as a whole, so
        // a value and its origin stay together. fp is moved away only here, after valid has used
        // it for its reports.
        SetValue(values, PlanValue{fname,
                                   std::make_shared<const PlanValue::Written>(
                                       PlanValue::Written{std::move(v), std::move(fp)}),
                                   ctx.file, ctx.scope});
    }
}

void SceneReader::PatchComponents(int node, const Doc& j, const std::string& ptr, Ctx& ctx) {
    EntryRules<PlanComponent, ComponentKind> rules{
        "component kinds",
        "component kind",
        "component kind",
        [](PlanNode& n) -> std::vector<PlanComponent>& { return n.components; },
        &PlanComponent::kind,
        [](const std::string& n) { return ComponentRegistry::Get().Find(n); },
        [](const ComponentKind&, const std::string&, const std::string&) { return true; },
        [this, &ctx](const ComponentKind& k, const std::string& fname, const nlohmann::json& v,
                     const std::string& fp) {
            const ComponentField* f = k.FindField(fname);
            if (f->custom) {
                // A custom check gives no result of its own; it has failed when it made the
                // problem list longer.
                size_t before = problems_.size();
                ShapeCheck check(problems_, (*files_)[size_t(ctx.file)], fp);
                f->check(v, check);
                return problems_.size() == before;
            }
            std::string bad = KindProblem(f->kind, v, f->enumValues);
            if (!bad.empty()) Problem(ctx.file, fp, bad);
            return bad.empty();
        }};
    PatchEntries(node, j, ptr, ctx, rules);
}

void SceneReader::PatchScripts(int node, const Doc& j, const std::string& ptr, Ctx& ctx) {
    EntryRules<PlanScript, ClassInfo> rules{
        "script classes",
        "script class",
        "class",
        [](PlanNode& n) -> std::vector<PlanScript>& { return n.scripts; },
        &PlanScript::cls,
        [](const std::string& n) { return Registry::Get().Find(n); },
        [this, &ctx](const ClassInfo& c, const std::string& fname, const std::string& fp) {
            if (!c.FindField(fname)->isPrivate) return true;
            Problem(ctx.file, fp,
                    "field '" + fname + "' of class '" + c.name + "' is not set by level data");
            return false;
        },
        [this, &ctx](const ClassInfo& c, const std::string& fname, const nlohmann::json& v,
                     const std::string& fp) {
            const FieldInfo* f = c.FindField(fname);
            std::vector<std::string> enums;
            for (auto& [n, i] : f->enumValues) enums.push_back(n);
            std::string bad = KindProblem(f->kind, v, enums);
            if (!bad.empty()) Problem(ctx.file, fp, bad);
            return bad.empty();
        }};
    PatchEntries(node, j, ptr, ctx, rules);
}

// Copies a template to the end of ctx.nodes and shifts node indexes by offset. With 10 nodes
// present, a root 0 with child 1 becomes nodes 10 and 11: the child's parent 0 turns into 10, and
// so does a scope of 0. File indexes are left alone, as templates and scene share one file list.
// The template must not be ctx.nodes itself, since push_back can move its elements; the cycle
// check in Prefab rules that out.
int SceneReader::Instance(const Template& t, int parent, Ctx& ctx) {
    int offset = int(ctx.nodes.size());
    for (const PlanNode& tn : t.nodes) {
        ctx.nodes.push_back(tn);
        PlanNode& n = ctx.nodes.back();
        n.parent = tn.parent < 0 ? parent : tn.parent + offset;
        for (int& c : n.children) c += offset;
        for (auto& c : n.components)
            for (auto& v : c.values)
                if (v.scope >= 0) v.scope += offset;
        for (auto& s : n.scripts)
            for (auto& v : s.values)
                if (v.scope >= 0) v.scope += offset;
    }
    if (parent >= 0) ctx.nodes[size_t(parent)].children.push_back(offset);
    return offset;
}

const SceneReader::Template* SceneReader::Prefab(const std::string& name, const std::string& ptr,
                                                 Ctx& ctx) {
    if (!SafePrefabName(name)) {
        Problem(ctx.file, ptr,
                "'" + name +
                    "' is not a prefab name (letters, digits, '_' and '-', folders split by '/')");
        return nullptr;
    }
    // Has to come before the cache lookup: a prefab still being loaded already has an entry in
    // prefabs_, and the lookup would not name the cycle. If a places b and b places a, loading_
    // holds a, b and the problem reads "a -> b -> a".
    if (std::find(loading_.begin(), loading_.end(), name) != loading_.end()) {
        std::string chain;
        for (auto& l : loading_) chain += l + " -> ";
        Problem(ctx.file, ptr, "prefab cycle: " + chain + name);
        return nullptr;
    }
    // An entry that is not ok answers null with no new problem, as the first try has reported it.
    if (auto it = prefabs_.find(name); it != prefabs_.end())
        return it->second.ok ? &it->second : nullptr;
    std::string path = prefabDir_ + "/" + name + ".json";
    // The entry is made before the file is looked at, so a failed try is remembered too. t is
    // still used after ReadObject, which can add nested prefabs, so prefabs_ must be a container
    // whose references survive insertion.
    Template& t = prefabs_[name];
    if (!content_) content_.emplace(ContentOf(prefabDir_));
    if (std::string why = content_->Outside(path); !why.empty()) {
        Problem(ctx.file, ptr, "prefab '" + name + "' " + why);
        return nullptr;
    }
    std::string text, why;
    if (!ReadTextFile(path, text, &why)) {
        Problem(ctx.file, ptr,
                why.empty() ? "no prefab named '" + name + "'"
                            : "prefab '" + name + "' cannot be read (" + why + ")");
        return nullptr;
    }
    // The file joins the list only once it has been read; until here problems belong to the file
    // that placed the prefab.
    int fi = FileIndex(path);
    Doc doc;
    JsonError error;
    if (!ParseJsonText(text, path, doc, error)) {
        Problem(fi, "", error.Message());
        return nullptr;
    }
    if (!doc.is_object() || !doc.contains("object")) {
        Problem(fi, "", "a prefab file holds an object with an \"object\" field");
        return nullptr;
    }
    for (auto& [k, v] : doc.items())
        if (k != "object" && k != "description")
            Problem(fi, "/" + PointerToken(k), "unknown field '" + k + "'");
    size_t before = problems_.size();
    loading_.push_back(name);
    // Scope 0 is the template's own root, which Instance later shifts to the root of each copy.
    Ctx inner{t.nodes, fi, 0, ctx.depth};
    ReadObject(doc["object"], "/object", inner, -1);
    loading_.pop_back();
    t.ok = problems_.size() == before && !t.nodes.empty();
    return t.ok ? &t : nullptr;
}

}  // namespace gloam
