/*
 * Builds one JSON entry for each registered script class, with its fields, handlers and shared
 * names. RegistryToJson makes a temporary instance of each class, and FieldValueToJson reads the
 * default values out of it through the field addresses. Several keys are written only when they
 * hold something, so a reader has to take a missing key as false or empty.
 */
#include "engine/core/registry_json.h"

#include <algorithm>

#include "platform/scene.h"

namespace gloam {

// The kind alone picks the cast, so a field must be registered with the kind that matches its real
// C++ type.
nlohmann::json FieldValueToJson(const FieldInfo& f, Script& s) {
    void* a = f.address(s);
    switch (f.kind) {
        case FieldKind::Bool:
            return *static_cast<bool*>(a);
        case FieldKind::Int:
            return *static_cast<int*>(a);
        case FieldKind::Float:
            return *static_cast<float*>(a);
        case FieldKind::String:
            return *static_cast<std::string*>(a);
        case FieldKind::Vec2: {
            auto v = *static_cast<Vec2*>(a);
            return nlohmann::json::array({v.x, v.y});
        }
        case FieldKind::Vec3: {
            auto v = *static_cast<Vec3*>(a);
            return nlohmann::json::array({v.x, v.y, v.z});
        }
        case FieldKind::Quat: {
            auto v = *static_cast<Quat*>(a);
            return nlohmann::json::array({v.x, v.y, v.z, v.w});
        }
        case FieldKind::Enum: {
            int v = *static_cast<int*>(a);
            // The first name with the value wins. With names for 0 and 2 only, a 2 is written as
            // its name and a 1 as the plain number.
            for (auto& [name, value] : f.enumValues)
                if (value == v) return name;
            return v;
        }
        // The list's elements are not written: a filled list gives an empty array too.
        case FieldKind::ObjectList:
            return nlohmann::json::array();
        case FieldKind::Object:
        case FieldKind::Component:
        case FieldKind::Script:
        case FieldKind::Asset:
            return nullptr;
    }
    return nullptr;
}

nlohmann::json RegistryToJson() {
    std::vector<const ClassInfo*> classes;
    for (auto& c : Registry::Get().Classes()) classes.push_back(c.get());
    // The order of static initialization across source files is not fixed by the language, so
    // sorting by name keeps the output stable.
    std::sort(classes.begin(), classes.end(), [](auto* a, auto* b) { return a->name < b->name; });
    nlohmann::json out = nlohmann::json::array();
    for (const ClassInfo* c : classes) {
        // The instance is not attached to an object, so its fields hold just what construction
        // gave them.
        std::unique_ptr<Script> defaults = c->make();
        nlohmann::json fields = nlohmann::json::array();
        for (const FieldInfo& f : c->fields) {
            nlohmann::json j;
            j["name"] = f.name;
            j["kind"] = FieldKindName(f.kind);
            std::string type = f.type;
            // A script reference shows the registered name of its target class; if that class is
            // not registered, the field's own type text stays.
            if (f.kind == FieldKind::Script)
                if (const ClassInfo* t = Registry::Get().Find(f.refType)) type = t->name;
            if (!type.empty()) j["type"] = type;
            j["default"] = FieldValueToJson(f, *defaults);
            if (f.kind == FieldKind::Enum) {
                nlohmann::json values = nlohmann::json::array();
                for (auto& [name, value] : f.enumValues) values.push_back(name);
                j["values"] = values;
            }
            if (f.isPrivate) j["private"] = true;
            if (f.optional) j["optional"] = true;
            if (!f.plays.empty()) j["plays"] = f.plays;
            if (!f.sets.empty()) j["sets"] = f.sets;
            fields.push_back(std::move(j));
        }
        nlohmann::json handlers = nlohmann::json::array();
        // Maps a handler's name to what it loads; handlers that load nothing are left out.
        nlohmann::json loads = nlohmann::json::object();
        for (const HandlerInfo& h : c->handlers) {
            handlers.push_back(h.name);
            if (!h.loads.empty()) loads[h.name] = h.loads;
        }
        nlohmann::json shared = nlohmann::json::array();
        for (const SharedInfo& s : c->shared) shared.push_back(s.name);
        nlohmann::json entry = {{"name", c->name},
                                {"fields", std::move(fields)},
                                {"handlers", std::move(handlers)},
                                {"shared", std::move(shared)}};
        if (!loads.empty()) entry["loads"] = std::move(loads);
        if (c->loadsNextBuildIndex) entry["loadsNextBuildIndex"] = true;
        out.push_back(std::move(entry));
    }
    // The inner braces make a key and value pair, so the result is an object with one key and not
    // an array.
    return {{"classes", out}};
}

}  // namespace gloam
