/*
 * Checks the references in a scene plan before anything is built from it, and appends what is
 * wrong to the caller's list instead of stopping at the first problem. CheckPlan walks the nodes,
 * reports sibling names that repeat, and sends each reference value to CheckRef or, for custom
 * fields, through a recorder whose needs are replayed for each instance. Both routes turn path
 * text into a node index with PlanPaths, then look for the wanted component, script or handler on
 * that node. A negative index means not found throughout.
 */
#include "engine/scene/check.h"

#include <set>
#include <unordered_map>
#include <unordered_set>

namespace gloam {
namespace {

// Answers a custom field's needs for one node and one value. It holds references to the plan, the
// paths, the value and the problem list, so it must not outlive them.
class RefCheck : public FieldCheck {
public:
    RefCheck(const ScenePlan& plan, const PlanPaths& paths, std::vector<SceneProblem>& out,
             int node, const PlanValue& v, bool sceneRefs)
        : plan_(plan), paths_(paths), out_(out), node_(node), v_(v), sceneRefs_(sceneRefs) {}
    void Problem(const std::string&, const std::string&) override {
    }  // shape was checked on reading
    // Looks below the node that owns the component, not from the value's scope as NeedHandler
    // does. An empty path gives the node itself and passes.
    void NeedChild(const std::string& where, const std::string& path) override {
        std::string why;
        if (paths_.Under(node_, path, &why) < 0) Report(where, why);
    }
    // The tests run from path to class to script to handler, and the first that fails ends the
    // check, so one bad handler gives one problem.
    void NeedHandler(const std::string& where, const std::string& path, const std::string& cls,
                     const std::string& handler, bool takesFloat) override {
        // A path from the scene's roots cannot be judged when sceneRefs is off, so it is passed
        // over without a report.
        if (!sceneRefs_ && !path.empty() && path[0] == '/') return;
        std::string why;
        int n = paths_.Resolve(path, v_.scope, &why);
        if (n < 0) return Report(where, why);
        const ClassInfo* ci = Registry::Get().Find(cls);
        if (!ci) return Report(where, "unknown script class '" + cls + "'");
        if (!plan_.nodes[size_t(n)].FindScript(cls))
            return Report(where, "'" + path + "' has no script '" + cls + "'");
        const HandlerInfo* h = ci->FindHandler(handler);
        if (!h) return Report(where, "class '" + cls + "' has no handler '" + handler + "'");
        if (h->takesFloat != takesFloat)
            Report(where, "handler '" + cls + "." + handler + "' " +
                              (takesFloat ? "takes no value; a slider needs a handler of one number"
                                          : "takes a value; a button calls handlers without one"));
    }
    void Report(const std::string& where, const std::string& what) {
        out_.push_back({plan_.files[size_t(v_.file)], v_.pointer() + where, what});
    }

private:
    const ScenePlan& plan_;
    const PlanPaths& paths_;
    std::vector<SceneProblem>& out_;
    int node_;
    const PlanValue& v_;
    bool sceneRefs_;
};

// What a custom field's value asks of the tree around it. Every instance of a
// prefab shares the value, so the value is walked once and its needs replayed.
struct Need {
    // True for a NeedChild, which leaves cls and handler empty; false for a NeedHandler.
    bool child;
    std::string where, path, cls, handler;
    bool takesFloat;
};

// Writes needs down without judging them, so the result depends on the value alone and not on the
// node or scope it is used in.
class NeedRecorder : public FieldCheck {
public:
    explicit NeedRecorder(std::vector<Need>& out) : out_(out) {}
    void Problem(const std::string&, const std::string&) override {}  // checked on reading
    void NeedChild(const std::string& where, const std::string& path) override {
        out_.push_back({true, where, path, "", "", false});
    }
    void NeedHandler(const std::string& where, const std::string& path, const std::string& cls,
                     const std::string& handler, bool takesFloat) override {
        out_.push_back({false, where, path, cls, handler, takesFloat});
    }

private:
    std::vector<Need>& out_;
};

// where is added to the value's own pointer, so a problem inside a list names the element. refType
// matters only for Script fields; other kinds are given typeid(void).
void CheckRef(const ScenePlan& plan, const PlanPaths& paths, const PlanValue& v,
              const std::string& text, const std::string& where, FieldKind kind,
              const std::string& type, std::type_index refType, std::vector<SceneProblem>& out,
              bool sceneRefs) {
    if (!sceneRefs && !text.empty() && text[0] == '/') return;
    auto report = [&](const std::string& what) {
        out.push_back({plan.files[size_t(v.file)], v.pointer() + where, what});
    };
    // Only emptiness is tested for an asset; whether one of that name exists is not looked up
    // here.
    if (kind == FieldKind::Asset) {
        if (text.empty()) report("an asset name cannot be empty");
        return;
    }
    // An Object reference is all path, so a colon in it stays part of the name. The other kinds
    // may end in ":type" to choose among several on one object.
    RefText r = kind == FieldKind::Object ? RefText{text, ""} : RefText::Split(text);
    std::string why;
    int n = paths.Resolve(r.path, v.scope, &why);
    if (n < 0) return report(why);
    const PlanNode& node = plan.nodes[size_t(n)];
    if (kind == FieldKind::Component) {
        if (!r.type.empty() && !ComponentRegistry::Get().Find(r.type))
            return report("unknown component kind '" + r.type + "'");
        // With type "Collider" and the text "Door:mesh", a mesh on Door still fails if that kind
        // is not a Collider, and the message names both.
        if (FindComponentIndex(node, type, r.type) < 0)
            report("'" + r.path + "' has no component '" + (r.type.empty() ? type : r.type) + "'" +
                   (r.type.empty() || r.type == type ? "" : " that is a '" + type + "'"));
    } else if (kind == FieldKind::Script) {
        if (FindScriptIndex(node, refType, r.type) < 0) {
            const ClassInfo* want = Registry::Get().Find(refType);
            std::string name = !r.type.empty() ? r.type : (want ? want->name : "script");
            report("'" + r.path + "' has no script '" + name + "'");
        }
    }
}

}  // namespace

// Splits at the last colon: "Hall/Door:Lock" gives path "Hall/Door" and type "Lock", and "a:b:c"
// gives "a:b" and "c". No colon, or nothing after it, leaves the type empty, which callers take as
// no explicit choice.
RefText RefText::Split(const std::string& text) {
    size_t colon = text.rfind(':');
    if (colon == std::string::npos) return {text, ""};
    return {text.substr(0, colon), text.substr(colon + 1)};
}

// Roots are indexed once, so the plan must outlive this object and its roots must not change
// afterwards.
PlanPaths::PlanPaths(const ScenePlan& plan) : plan_(plan) {
    for (int r : plan.roots)
        roots_.emplace(plan.nodes[size_t(r)].name, r);  // the first of a name wins
}

// A negative from means the top of the scene, where the first part is looked up among the roots.
// From there "Hall/Door/./Lock" takes root Hall, its child Door, stays for ".", then takes Lock. A
// single trailing slash is harmless, but an empty part in the middle is looked up as a name.
int PlanPaths::Walk(int from, std::string_view rest, std::string* why) const {
    int cur = from;
    while (!rest.empty()) {
        size_t slash = rest.find('/');
        std::string_view part = rest.substr(0, slash);
        int next = -1;
        // At the top of the scene there is no current object, so "." leaves next negative and is
        // reported as not found.
        if (part == ".") {
            next = cur;
        } else if (cur < 0) {
            auto it = roots_.find(std::string(part));
            if (it != roots_.end()) next = it->second;
        } else {
            for (int c : plan_.nodes[size_t(cur)].children)
                if (plan_.nodes[size_t(c)].name == part) {
                    next = c;
                    break;
                }
        }
        if (next < 0) {
            if (why)
                *why = cur < 0 ? "no object named '" + std::string(part) + "'"
                               : "no object named '" + std::string(part) + "' under '" +
                                     PathOf(cur) + "'";
            return -1;
        }
        cur = next;
        rest = slash == std::string_view::npos ? std::string_view() : rest.substr(slash + 1);
    }
    // Reached with no object only when both the start and the path are empty, as for the text "/".
    if (cur < 0 && why) *why = "a reference needs an object's path";
    return cur;
}

// A leading slash starts at the roots; other paths start at scope. Empty text is refused here,
// because Walk would return scope itself for it.
int PlanPaths::Resolve(const std::string& path, int scope, std::string* why) const {
    std::string_view p = path;
    if (!p.empty() && p[0] == '/') return Walk(-1, p.substr(1), why);
    if (p.empty() && why) *why = "a reference needs an object's path";
    if (p.empty()) return -1;
    return Walk(scope, p, why);
}

int PlanPaths::Under(int node, const std::string& path, std::string* why) const {
    return Walk(node, path, why);
}

// Climbs the parent links and puts each name in front, giving "Hall/Door" without a leading slash.
std::string PlanPaths::PathOf(int node) const {
    std::string p;
    for (int n = node; n >= 0; n = plan_.nodes[size_t(n)].parent)
        p = plan_.nodes[size_t(n)].name + (p.empty() ? "" : "/" + p);
    return p;
}

// An explicit kind narrows the search but does not replace the type test: both must hold. The
// first match in component order wins.
int FindComponentIndex(const PlanNode& node, std::string_view type, std::string_view explicitKind) {
    for (size_t i = 0; i < node.components.size(); ++i) {
        const ComponentKind* k = node.components[i].kind;
        if (!explicitKind.empty() && k->name != explicitKind) continue;
        if (k->Is(type)) return int(i);
    }
    return -1;
}

// Classes are compared for identity, so a script of a derived class does not match. If refType is
// not a registered class, want is null and the first script passing the name test is taken.
int FindScriptIndex(const PlanNode& node, std::type_index refType, std::string_view explicitClass) {
    const ClassInfo* want = Registry::Get().Find(refType);
    for (size_t i = 0; i < node.scripts.size(); ++i) {
        const ClassInfo* c = node.scripts[i].cls;
        if (!explicitClass.empty() && c->name != explicitClass) continue;
        if (!want || c == want) return int(i);
    }
    return -1;
}

void CheckPlan(const ScenePlan& plan, std::vector<SceneProblem>& out, bool sceneRefs) {
    PlanPaths paths(plan);
    // Duplicate names on a path make references ambiguous.
    // Most objects have a handful of children: those are compared pairwise,
    // with no set built per object.
    std::unordered_set<std::string_view> seen;
    // Each repeat after the first is reported, so three siblings named "Lamp" give two problems.
    // At the limit of 16 the pairwise way costs at most 120 comparisons. The set holds views into
    // the plan's names, which must stay in place meanwhile.
    auto dupes = [&](const std::vector<int>& list) {
        const bool few = list.size() <= 16;
        seen.clear();
        for (size_t k = 0; k < list.size(); ++k) {
            const PlanNode& n = plan.nodes[size_t(list[k])];
            bool again = false;
            if (few) {
                for (size_t e = 0; e < k && !again; ++e)
                    again = plan.nodes[size_t(list[e])].name == n.name;
            } else {
                again = !seen.insert(n.name).second;
            }
            if (again)
                out.push_back(
                    {plan.files[size_t(n.file)], n.pointer,
                     "duplicate name '" + n.name + "' at '" + paths.PathOf(list[k]) + "'"});
        }
    };
    dupes(plan.roots);
    // Keyed by the address of the written value, which instances of a prefab share. An entry with
    // no needs still counts as known, so the value is not walked again.
    std::unordered_map<const PlanValue::Written*, std::vector<Need>> needs;
    for (size_t i = 0; i < plan.nodes.size(); ++i) {
        const PlanNode& n = plan.nodes[i];
        dupes(n.children);
        for (const PlanComponent& c : n.components)
            for (const PlanValue& v : c.values) {
                // The result is used without a null test, so the plan may hold only values whose
                // names are fields of the kind. Script values below rely on the same.
                const ComponentField* f = c.kind->FindField(v.name);
                if (f->custom) {
                    auto [known, fresh] = needs.try_emplace(v.written.get());
                    if (fresh) {
                        NeedRecorder record(known->second);
                        f->check(v.value(), record);
                    }
                    // Made anew for each use, since the same written value can belong to another
                    // node and scope, where its paths may lead elsewhere.
                    RefCheck check(plan, paths, out, int(i), v, sceneRefs);
                    for (const Need& need : known->second)
                        if (need.child)
                            check.NeedChild(need.where, need.path);
                        else
                            check.NeedHandler(need.where, need.path, need.cls, need.handler,
                                              need.takesFloat);
                } else if (f->kind == FieldKind::Object || f->kind == FieldKind::Component ||
                           f->kind == FieldKind::Asset) {
                    CheckRef(plan, paths, v, v.value().get<std::string>(), "", f->kind, f->type,
                             typeid(void), out, sceneRefs);
                }
            }
        for (const PlanScript& s : n.scripts)
            for (const PlanValue& v : s.values) {
                const FieldInfo* f = s.cls->FindField(v.name);
                if (f->kind == FieldKind::ObjectList) {
                    // Elements are checked one by one as Object references; a bad third element is
                    // reported at the value's pointer plus "/2".
                    for (size_t k = 0; k < v.value().size(); ++k)
                        CheckRef(plan, paths, v, v.value()[k].get<std::string>(),
                                 "/" + std::to_string(k), FieldKind::Object, "", typeid(void), out,
                                 sceneRefs);
                } else if (f->kind == FieldKind::Object || f->kind == FieldKind::Component ||
                           f->kind == FieldKind::Script || f->kind == FieldKind::Asset) {
                    CheckRef(plan, paths, v, v.value().get<std::string>(), "", f->kind, f->type,
                             f->refType, out, sceneRefs);
                }
            }
    }
}

}  // namespace gloam
