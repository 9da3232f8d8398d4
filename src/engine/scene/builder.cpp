/*
 * Builds a ScenePlan into a World in passes: mixer parameters, then objects, then their components
 * and scripts, then the field values. Values come last because a reference may name a node further
 * down the plan. Built keeps what was made under the plan's own indexes, and Resolver turns a path
 * into a node index and looks up the live object, component or script there. A path that leads to
 * no node ends as null.
 */
#include "engine/scene/builder.h"

#include <algorithm>

#include "engine/core/world.h"
#include "engine/scene/check.h"
#include "platform/script.h"

namespace gloam {
namespace {

// Position in the registry, used as a sort rank; an unregistered kind gets the count of kinds and
// so sorts last.
int KindOrder(const ComponentKind* k) {
    auto& kinds = ComponentRegistry::Get().Kinds();
    for (size_t i = 0; i < kinds.size(); ++i)
        if (kinds[i].get() == k) return int(i);
    return int(kinds.size());
}

// What the build made, in flat arrays (no list per node): node i's components,
// in the order of its plan components, start at firstComponent[i].
struct Built {
    std::vector<GameObject*> objects;
    std::vector<Component*> components;
    std::vector<Script*> scripts;
    // Running totals, with one entry more than there are nodes. Component counts 2, 0, 3 give 0,
    // 2, 2, 5: component 1 of node 2 is at 2 + 1 = 3, and the last entry is the total.
    std::vector<size_t> firstComponent, firstScript;

    Component* ComponentAt(int node, int i) const {
        return components[firstComponent[size_t(node)] + size_t(i)];
    }
    Script* ScriptAt(int node, int i) const {
        return scripts[firstScript[size_t(node)] + size_t(i)];
    }
};

class Resolver : public RefResolver {
public:
    Resolver(World& w, const ScenePlan& plan, const PlanPaths& paths, const Built& built)
        : world_(w), plan_(plan), paths_(paths), built_(built) {}
    // Every path lookup uses it, so it must be set from the value's own scope before that value is
    // applied.
    int scope = -1;

    GameObject* Object(const std::string& path) const override {
        int n = paths_.Resolve(path, scope);
        return n < 0 ? nullptr : built_.objects[size_t(n)];
    }
    Component* ComponentOf(const std::string& text, std::string_view type) const override {
        RefText r = RefText::Split(text);
        int n = paths_.Resolve(r.path, scope);
        if (n < 0) return nullptr;
        int i = FindComponentIndex(plan_.nodes[size_t(n)], type, r.type);
        return i < 0 ? nullptr : built_.ComponentAt(n, i);
    }
    Script* ScriptOf(const std::string& path, std::string_view cls) const override {
        int n = paths_.Resolve(path, scope);
        if (n < 0) return nullptr;
        const ClassInfo* ci = Registry::Get().Find(cls);
        int i = ci ? FindScriptIndex(plan_.nodes[size_t(n)], ci->type, cls) : -1;
        return i < 0 ? nullptr : built_.ScriptAt(n, i);
    }
    // For script fields, whose class is known as a C++ type; ScriptOf gets only a class name and
    // has to ask the Registry first.
    Script* ScriptFor(const std::string& text, std::type_index type) const {
        RefText r = RefText::Split(text);
        int n = paths_.Resolve(r.path, scope);
        if (n < 0) return nullptr;
        int i = FindScriptIndex(plan_.nodes[size_t(n)], type, r.type);
        return i < 0 ? nullptr : built_.ScriptAt(n, i);
    }
    Entity* Asset(std::string_view type, const std::string& name) const override {
        // Any type other than the mixer's is looked up as a clip.
        if (type == Mixer::kTypeName) return &world_.assets().GetMixer(name);
        return &world_.assets().Clip(name);
    }

private:
    World& world_;
    const ScenePlan& plan_;
    const PlanPaths& paths_;
    const Built& built_;
};

void SetScriptField(Script& s, const FieldInfo& f, const PlanValue& v, Resolver& r) {
    void* a = f.address(s);
    r.scope = v.scope;
    // Null becomes an empty handle, which still overwrites the field.
    auto handleOf = [](Entity* e) { return e ? e->handle() : Handle{}; };
    switch (f.kind) {
        case FieldKind::Enum: {
            // A name missing from the list gives 0.
            int value = 0;
            for (auto& [name, i] : f.enumValues)
                if (name == v.value().get<std::string>()) value = i;
            *static_cast<int*>(a) = value;
            break;
        }
        case FieldKind::Object:
            *static_cast<Ref<GameObject>*>(a) =
                Ref<GameObject>(r.Object(v.value().get<std::string>()));
            break;
        case FieldKind::Component:
            // Every Ref<T> is the same handle, whatever T.
            *static_cast<Ref<Component>*>(a) = Ref<Component>::FromHandle(
                handleOf(r.ComponentOf(v.value().get<std::string>(), f.type)));
            break;
        case FieldKind::Script:
            *static_cast<Ref<Script>*>(a) = Ref<Script>::FromHandle(
                handleOf(r.ScriptFor(v.value().get<std::string>(), f.refType)));
            break;
        case FieldKind::Asset:
            *static_cast<Ref<Entity>*>(a) =
                Ref<Entity>::FromHandle(handleOf(r.Asset(f.type, v.value().get<std::string>())));
            break;
        case FieldKind::ObjectList: {
            auto& list = *static_cast<std::vector<Ref<GameObject>>*>(a);
            list.clear();
            // A path without a node still adds an entry, a null one, so positions match the plan's
            // list.
            for (auto& p : v.value()) list.emplace_back(r.Object(p.get<std::string>()));
            break;
        }
        default:
            detail::JsonToValue(f.kind, v.value(), a, {});
            break;
    }
}

}  // namespace

void BuildPlan(World& world, const ScenePlan& plan) {
    for (const PlanMixer& m : plan.mixers) {
        Mixer& mixer = world.assets().GetMixer(m.name);
        float current;
        for (auto& [param, value] : m.params)
            if (!mixer.GetFloat(param, current))
                mixer.Expose(param, value);  // a set volume outlives the scene
    }
    const size_t n = plan.nodes.size();
    Built built;
    built.objects.resize(n);
    built.firstComponent.resize(n + 1);
    built.firstScript.resize(n + 1);
    for (size_t i = 0; i < n; ++i) {
        const PlanNode& p = plan.nodes[i];
        built.firstComponent[i + 1] = built.firstComponent[i] + p.components.size();
        built.firstScript[i + 1] = built.firstScript[i] + p.scripts.size();
    }
    built.components.resize(built.firstComponent[n]);
    built.scripts.resize(built.firstScript[n]);
    for (size_t i = 0; i < n; ++i) {
        const PlanNode& p = plan.nodes[i];
        // A parent has to come before its children in plan.nodes: its pointer is read from
        // objects, where a later node's entry is still null.
        GameObject& o =
            world.CreateObject(p.name, p.parent >= 0 ? built.objects[size_t(p.parent)] : nullptr);
        built.objects[i] = &o;
        o.SetTag(p.tag);
        o.SetLocalPosition(p.position);
        o.SetLocalEulerAngles(p.rotation);
        o.SetLocalScale(p.scale);
        // Switched off before it has components, so they are added to an inactive object.
        if (!p.active) o.SetActive(false);
    }
    // Components go on in the registry's kind order, whatever order the file used.
    std::vector<std::pair<int, size_t>> order;
    for (size_t i = 0; i < n; ++i) {
        const PlanNode& p = plan.nodes[i];
        order.clear();
        for (size_t k = 0; k < p.components.size(); ++k)
            order.emplace_back(KindOrder(p.components[k].kind), k);
        std::stable_sort(order.begin(), order.end(),
                         [](const auto& a, const auto& b) { return a.first < b.first; });
        // k is the place in the plan, and rank only decides the turn. With ranks 3 and 1,
        // component 1 is added first but is still stored at slot 1, where the value pass looks for
        // it.
        for (auto& [rank, k] : order)
            built.components[built.firstComponent[i] + k] =
                &p.components[k].kind->add(*built.objects[i]);
        for (size_t k = 0; k < p.scripts.size(); ++k)
            built.scripts[built.firstScript[i] + k] = &p.scripts[k].cls->addTo(*built.objects[i]);
    }
    PlanPaths paths(plan);
    Resolver r(world, plan, paths, built);
    for (size_t i = 0; i < n; ++i) {
        const PlanNode& p = plan.nodes[i];
        for (size_t k = 0; k < p.components.size(); ++k) {
            const PlanComponent& pc = p.components[k];
            // A value whose name is no field of the kind is not applied; if a name occurs twice,
            // both are set, in plan order.
            Component& c = *built.ComponentAt(int(i), int(k));
            // Fields apply in the kind's order (a slider's range before its value).
            for (const ComponentField& f : pc.kind->fields)
                for (const PlanValue& v : pc.values)
                    if (v.name == f.name) {
                        r.scope = v.scope;
                        f.set(c, v.value(), r);
                    }
            // Runs after the component's last field, but before the values of this node's scripts
            // and of later nodes.
            if (pc.kind->finish) pc.kind->finish(c);
        }
        // Scripts take their values in plan order. The plan must name only fields the class has,
        // as the result of FindField is dereferenced directly.
        for (size_t k = 0; k < p.scripts.size(); ++k)
            for (const PlanValue& v : p.scripts[k].values)
                SetScriptField(*built.ScriptAt(int(i), int(k)),
                               *p.scripts[k].cls->FindField(v.name), v, r);
    }
}

}  // namespace gloam
