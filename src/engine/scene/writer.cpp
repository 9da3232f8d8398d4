/*
 * Turns a live world back into scene JSON. WriteScene goes through the roots and WriteObject
 * descends into the children, writing transforms, components and scripts; one Namer is passed all
 * the way down, so that component getters and script fields spell references as the same kind of
 * path. What came from a prefab is written out as plain objects, with no link to the prefab.
 * Values that come back null are left out.
 */
#include "engine/scene/writer.h"

#include <algorithm>

#include "engine/core/registry_json.h"
#include "engine/core/world.h"
#include "engine/scene/component_kinds.h"
#include "platform/script.h"

namespace gloam {
namespace {

using nlohmann::json;

// Climbs from the object to its root, putting each name in front: Crate under Hall becomes
// "Crate", then "Hall/Crate", and finally "/Hall/Crate". A null object gives "/".
class Namer : public RefNamer {
public:
    std::string PathOf(const GameObject* o) const override {
        std::string p;
        for (; o; o = o->ParentPtr()) p = o->Name() + (p.empty() ? "" : "/" + p);
        return "/" + p;
    }
};

json Vec(Vec3 v) {
    return json::array({v.x, v.y, v.z});
}

json ScriptRef(const FieldInfo& f, Script& s, const Namer& n) {
    void* a = f.address(s);
    auto* ref = static_cast<Ref<Entity>*>(a);  // every Ref<T> is the same handle
    Entity* e = ref->TryGet();
    // An unset reference, or one whose target is gone, becomes null, and WriteObject then omits
    // the field.
    if (!e) return nullptr;
    switch (f.kind) {
        case FieldKind::Object:
            return n.PathOf(static_cast<GameObject*>(e));
        case FieldKind::Component: {
            auto* c = static_cast<Component*>(e);
            // The kind follows the path, as in "/Hall/Door:animator"; a component of no registered
            // kind is written as the path alone.
            const ComponentKind* k = ComponentRegistry::Get().KindOf(*c);
            return n.PathOf(&c->Object()) + (k ? ":" + k->name : "");
        }
        case FieldKind::Script: {
            auto* sc = static_cast<Script*>(e);
            return n.PathOf(&sc->Object()) + ":" + sc->ClassName();
        }
        case FieldKind::Asset: {
            // Assets have no place in the object tree, so they go by name. A type other than Mixer
            // is cast to SoundClip, so a new asset type needs its own case here.
            if (f.type == Mixer::kTypeName) return static_cast<Mixer*>(e)->Name();
            return static_cast<SoundClip*>(e)->Name();
        }
        default:
            return nullptr;
    }
}

// The transform is written relative to the parent, matching the nesting of the output. Tag and
// active appear only when they differ from an empty tag and an active object.
json WriteObject(const GameObject& o, const Namer& n) {
    json j;
    j["name"] = o.Name();
    if (!o.Tag().empty()) j["tag"] = o.Tag();
    if (!o.ActiveSelf()) j["active"] = false;
    j["position"] = Vec(o.LocalPosition());
    j["rotation"] = Vec(o.LocalEulerAngles());
    j["scale"] = Vec(o.LocalScale());
    json comps = json::object(), scripts = json::object();
    for (const auto& c : o.Components()) {
        // Destroyed components can still be in the list, so they are passed over here, as
        // destroyed children are below.
        if (c->IsDestroyed()) continue;
        if (Script* s = c->AsScript()) {
            // Looks the class up by the object's real type, not by Script; an unregistered class
            // is skipped, as its fields are unknown.
            const ClassInfo* ci = Registry::Get().Find(std::type_index(typeid(*s)));
            if (!ci) continue;
            json fields = json::object();
            for (const FieldInfo& f : ci->fields) {
                if (f.isPrivate) continue;
                json v;
                // Dead references are dropped, so later entries move up. A list left empty is
                // still written as [].
                if (f.kind == FieldKind::ObjectList) {
                    v = json::array();
                    for (auto& r : *static_cast<std::vector<Ref<GameObject>>*>(f.address(*s)))
                        if (GameObject* t = r.TryGet()) v.push_back(n.PathOf(t));
                } else if (f.kind == FieldKind::Quat) {
                    // Written as Euler angles, the form that WriteObject also uses for an object's
                    // rotation.
                    v = Vec(static_cast<Quat*>(f.address(*s))->ToEuler());
                } else if (f.kind == FieldKind::Object || f.kind == FieldKind::Component ||
                           f.kind == FieldKind::Script || f.kind == FieldKind::Asset) {
                    v = ScriptRef(f, *s, n);
                } else {
                    v = FieldValueToJson(f, *s);
                }
                if (!v.is_null()) fields[f.name] = v;
            }
            // Stored even when no field was written, so a script without fields still appears, as
            // an empty object.
            scripts[ci->name] = fields;
            continue;
        }
        const ComponentKind* k = ComponentRegistry::Get().KindOf(*c);
        if (!k) continue;
        json fields = json::object();
        for (const ComponentField& f : k->fields) {
            json v = f.get(*c, n);
            if (!v.is_null()) fields[f.name] = v;
        }
        comps[k->name] = fields;
    }
    if (!comps.empty()) j["components"] = comps;
    if (!scripts.empty()) j["scripts"] = scripts;
    if (!o.Children().empty()) {
        json ch = json::array();
        for (const GameObject* c : o.Children())
            if (!c->IsDestroyed()) ch.push_back(WriteObject(*c, n));
        j["children"] = ch;
    }
    return j;
}

}  // namespace

json WriteScene(const World& world) {
    Namer n;
    json objects = json::array();
    std::vector<GameObject*> roots = world.Roots();
    // The world keeps roots in no order; names are unique among roots, so sort by them.
    std::sort(roots.begin(), roots.end(),
              [](GameObject* a, GameObject* b) { return a->Name() < b->Name(); });
    for (GameObject* r : roots)
        if (!r->IsDestroyed()) objects.push_back(WriteObject(*r, n));
    json mixers = json::array();
    // The const_cast is there to reach assets() from a const world; the mixers are only read.
    for (auto& [name, m] : const_cast<World&>(world).assets().Mixers())
        mixers.push_back({{"name", name}, {"params", json(m->Params())}});
    json out = {{"objects", objects}};
    if (!mixers.empty()) out["mixers"] = mixers;
    return out;
}

}  // namespace gloam
