/*
 * Holds the record of each registered class and finds it by name or by C++ type. The name is a
 * class's identity: adding it again replaces the record in place. The class list owns the records,
 * and both maps point into it, so they must be updated together with it.
 */
#include "platform/registry.h"

#include <algorithm>

namespace gloam {

// Without a default case a compiler can warn about a kind left unnamed.
const char* FieldKindName(FieldKind k) {
    switch (k) {
        case FieldKind::Bool:
            return "bool";
        case FieldKind::Int:
            return "int";
        case FieldKind::Float:
            return "float";
        case FieldKind::String:
            return "string";
        case FieldKind::Vec2:
            return "vector2";
        case FieldKind::Vec3:
            return "vector3";
        case FieldKind::Quat:
            return "quaternion";
        case FieldKind::Enum:
            return "enum";
        case FieldKind::Object:
            return "object";
        case FieldKind::Component:
            return "component";
        case FieldKind::Script:
            return "script";
        case FieldKind::Asset:
            return "asset";
        case FieldKind::ObjectList:
            return "object_list";
    }
    return "?";
}

// Compares addresses, not values: p may be the field itself or, for an object list, one of its
// elements.
bool FieldInfo::Holds(Script& s, const void* p) const {
    void* a = address(s);
    if (a == p) return true;
    if (kind == FieldKind::ObjectList) {
        auto& list = *static_cast<std::vector<Ref<GameObject>>*>(a);
        for (auto& r : list)
            if (static_cast<const void*>(&r) == p) return true;
    }
    return false;
}

// The result points into the class's field list, so it does not outlast a re-registration of that
// class.
const FieldInfo* ClassInfo::FindField(std::string_view n) const {
    for (auto& f : fields)
        if (f.name == n) return &f;
    return nullptr;
}

const HandlerInfo* ClassInfo::FindHandler(std::string_view n) const {
    for (auto& h : handlers)
        if (h.name == n) return &h;
    return nullptr;
}

// Built on first use, so the order of static initializers does not matter, and never destroyed.
Registry& Registry::Get() {
    static Registry* r = new Registry();  // registrations run during static init
    return *r;
}

void Registry::Add(ClassInfo info) {
    auto it = std::find_if(classes_.begin(), classes_.end(),
                           [&](auto& c) { return c->name == info.name; });
    // Overwriting the record keeps its address, so ClassInfo pointers handed out earlier still
    // lead to this class. Its type may have changed, hence the rebuilt maps.
    if (it != classes_.end()) {
        **it = std::move(info);
        Index();
        return;
    }
    classes_.push_back(std::make_unique<ClassInfo>(std::move(info)));
    // Each record has its own allocation, so these pointers survive growth of the list.
    byName_.emplace(classes_.back()->name, classes_.back().get());
    byType_.emplace(classes_.back()->type, classes_.back().get());
}

void Registry::Index() {
    byName_.clear();
    byType_.clear();
    for (auto& c : classes_) {
        byName_.emplace(c->name, c.get());
        byType_.emplace(c->type, c.get());  // the first class of a type wins, as a scan finds
    }
}

const ClassInfo* Registry::Find(std::string_view name) const {
    auto it = byName_.find(name);
    return it == byName_.end() ? nullptr : it->second;
}

// Matches the exact type; a base class's record is not found for a derived type.
const ClassInfo* Registry::Find(std::type_index type) const {
    auto it = byType_.find(type);
    return it == byType_.end() ? nullptr : it->second;
}

}  // namespace gloam
