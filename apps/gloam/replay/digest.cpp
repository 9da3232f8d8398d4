/*
 * Reduces a running world, and the content files behind it, to 64-bit hashes that two runs can
 * compare. WorldDigest feeds the scene index, the object trees, the shared fields and the
 * preferences into one running hash, so the order of visiting is part of the result. ContentUsed
 * hashes file texts instead: scenes first, then the prefabs reached from them, then the settings.
 */
#include "replay/digest.h"

#include <algorithm>
#include <cstring>
#include <nlohmann/json.hpp>
#include <set>

#include "engine/core/world.h"
#include "engine/scene/loader.h"
#include "engine/services/json_file.h"
#include "engine/services/player_settings.h"
#include "platform/files.h"
#include "platform/registry.h"

namespace gloam::replay {
namespace {

struct Mixer {
    uint64_t h = Hash("", 0);
    template <class T>
    void Add(const T& v) {
        // Hashes the raw bytes, so the type's width counts, and so does a float's sign of zero.
        h = Hash(&v, sizeof v, h);
    }
    void Add(const std::string& s) {
        // The length goes in first: "ab" then "c" must not hash like "a" then "bc".
        Add(s.size());
        h = Hash(s, h);
    }
    void Add(Vec3 v) {
        Add(v.x);
        Add(v.y);
        Add(v.z);
    }
};

void Object(Mixer& m, const GameObject& o) {
    // A destroyed object is left out together with its whole subtree.
    if (o.IsDestroyed()) return;
    m.Add(o.Name());
    m.Add(o.ActiveSelf());
    m.Add(o.LocalPosition());
    Quat q = o.LocalRotation();
    m.Add(q.x);
    m.Add(q.y);
    m.Add(q.z);
    m.Add(q.w);
    m.Add(o.LocalScale());
    // The child count fixes the shape of the tree. Without it, A holding B and C would hash like A
    // holding B, which holds C.
    m.Add(o.Children().size());
    for (const GameObject* c : o.Children()) Object(m, *c);
}

void Shared(Mixer& m) {
    for (const auto& c : Registry::Get().Classes())
        for (const SharedInfo& s : c->shared) {
            // A field with no address adds nothing, not even its name. One of a kind not listed
            // below adds its name alone.
            if (!s.address) continue;
            m.Add(c->name + "." + s.name);
            switch (s.kind) {
                case FieldKind::Bool:
                    m.Add(*static_cast<const bool*>(s.address));
                    break;
                case FieldKind::Int:
                    m.Add(*static_cast<const int32_t*>(s.address));
                    break;
                case FieldKind::Float:
                    m.Add(*static_cast<const float*>(s.address));
                    break;
                case FieldKind::Vec3:
                    m.Add(*static_cast<const Vec3*>(s.address));
                    break;
                default:
                    break;
            }
        }
}

std::string FileText(const std::string& path) {
    std::string text;
    // A file that cannot be read counts as empty text, so it still gets a hash and an item in the
    // list.
    if (ReadWholeFile(path, FileKinds::Scene, text) != ReadResult::Read) text.clear();
    return text;
}

// Prefab names used anywhere in a scene or prefab file.
void PrefabsOf(const nlohmann::json& j, std::set<std::string>& out) {
    if (j.is_object()) {
        for (auto& [k, v] : j.items()) {
            if (k == "prefab" && v.is_string()) out.insert(v.get<std::string>());
            PrefabsOf(v, out);
        }
    } else if (j.is_array()) {
        for (const auto& v : j) PrefabsOf(v, out);
    }
}

// Depth-limited, so PrefabsOf's recursion stays shallow. A broken file is the
// loader's business (it reports the file, line and column); its hash still stands for it.
void ScanPrefabs(const std::string& text, std::set<std::string>& out) {
    nlohmann::json j;
    JsonError error;
    if (ParseJsonText(text, "", j, error)) PrefabsOf(j, out);
}

}  // namespace

uint64_t WorldDigest(World& w) {
    Mixer m;
    m.Add(w.activeBuildIndex());
    for (const GameObject* root : w.Roots()) Object(m, *root);
    Shared(m);
    for (const auto& [key, value] : w.prefs().Values()) {
        // The picture's quality is the machine's choice (its first level's frame time), not the
        // run's.
        if (key == SettingKeys::kQuality.key) continue;
        m.Add(key);
        // A value that is neither int nor float leaves only its key in the digest.
        if (const int* i = std::get_if<int>(&value)) m.Add(*i);
        if (const float* f = std::get_if<float>(&value)) m.Add(*f);
    }
    return m.h;
}

std::vector<ContentItem> ContentUsed(const std::string& contentDir,
                                     const std::vector<int>& scenes) {
    SceneLoader loader(contentDir);
    SceneIndex index;
    std::vector<SceneProblem> problems;
    index.Read(loader.ScenesDir() + "/index.json", problems);
    std::vector<ContentItem> items;
    std::set<std::string> prefabs;
    std::set<int> seen;
    for (int b : scenes) {
        // A scene loaded twice is listed once, at its first load.
        if (!seen.insert(b).second) continue;
        const std::string* file = index.Find(b);
        // A build index missing from the scene index still gets an item, named "(none)", with the
        // hash of no text.
        std::string name =
            "scene " + std::to_string(b) + " " + (file ? *file : std::string("(none)"));
        std::string text = file ? FileText(loader.ScenesDir() + "/" + *file) : "";
        items.push_back({name, Hash(text)});
        ScanPrefabs(text, prefabs);
    }
    // Prefabs use prefabs: follow them until no new name turns up.
    std::set<std::string> done;
    while (done.size() < prefabs.size()) {
        // Goes over a copy, so names found in this pass wait for the next. Names already done are
        // skipped, which ends the loop even when prefabs refer to each other in a circle.
        for (const std::string& p : std::set<std::string>(prefabs)) {
            if (!done.insert(p).second) continue;
            std::string text = FileText(loader.PrefabsDir() + "/" + p + ".json");
            items.push_back({"prefab " + p, Hash(text)});
            ScanPrefabs(text, prefabs);
        }
    }
    // Each scene seen added exactly one item, so scenes {1, 2, 1} leave two in front and sorting
    // starts at the third. Later passes append their prefabs out of order, hence the sort.
    std::sort(items.begin() + long(seen.size()), items.end(),
              [](const ContentItem& a, const ContentItem& b) { return a.name < b.name; });
    items.push_back({"settings", Hash(FileText(contentDir + "/settings.json"))});
    return items;
}

}  // namespace gloam::replay
