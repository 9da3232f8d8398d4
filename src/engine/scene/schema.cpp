/*
 * Builds one JSON Schema document for scenes, with prefabs described under its definitions.
 * SceneSchema gathers the parts under "$defs" and the parts point at each other by reference,
 * which lets an object hold children of its own form to any depth. What components and scripts
 * accept is read from their registries on each call, so kinds and classes must be registered
 * before it.
 */
#include "engine/scene/schema.h"

#include "engine/core/registry_json.h"
#include "engine/scene/component_kinds.h"
#include "engine/scene/json_kinds.h"

namespace gloam {
namespace {

using nlohmann::json;

// DefRef("object") gives {"$ref": "#/$defs/object"}. The name must be a key of `defs` in
// SceneSchema, or the reference leads nowhere.
json DefRef(const char* def) {
    return {{"$ref", std::string("#/$defs/") + def}};
}

json ComponentsSchema() {
    json props = json::object();
    for (auto& k : ComponentRegistry::Get().Kinds()) {
        json fields = json::object();
        for (const ComponentField& f : k->fields) {
            json s = f.custom ? f.schema : KindSchema(f.kind, f.enumValues);
            // A custom field brings its whole schema, so a default for it has to be in there
            // already; for the others a null default means there is none to show.
            if (!f.custom && !f.defaultValue.is_null()) s["default"] = f.defaultValue;
            fields[f.name] = s;
        }
        props[k->name] = {{"type", json::array({"object", "null"})},
                          {"description", k->help},
                          {"properties", fields},
                          {"additionalProperties", false}};
    }
    return {{"type", "object"}, {"properties", props}, {"additionalProperties", false}};
}

json ScriptsSchema() {
    json props = json::object();
    for (auto& c : Registry::Get().Classes()) {
        // Defaults are not registered for script fields; they are read off a fresh instance, which
        // lives for this one pass of the loop.
        std::unique_ptr<Script> defaults = c->make();
        json fields = json::object();
        for (const FieldInfo& f : c->fields) {
            // Since additionalProperties is false below, leaving a private field out makes the
            // schema reject it.
            if (f.isPrivate) continue;
            std::vector<std::string> enums;
            for (auto& [n, v] : f.enumValues) enums.push_back(n);
            json s = KindSchema(f.kind, enums);
            bool ref = f.kind == FieldKind::Object || f.kind == FieldKind::Component ||
                       f.kind == FieldKind::Script || f.kind == FieldKind::Asset;
            // References, object lists and quaternions get no default in the schema.
            if (!ref && f.kind != FieldKind::ObjectList && f.kind != FieldKind::Quat)
                s["default"] = FieldValueToJson(f, *defaults);
            if (ref)
                s["description"] =
                    std::string(FieldKindName(f.kind)) + (f.type.empty() ? "" : " " + f.type);
            fields[f.name] = s;
        }
        json handlers = json::array();
        for (const HandlerInfo& h : c->handlers) handlers.push_back(h.name);
        // "x-handlers" is no JSON Schema keyword: validators pass over it, while a tool can read
        // the class's handler names from it.
        props[c->name] = {{"type", json::array({"object", "null"})},
                          {"properties", fields},
                          {"additionalProperties", false},
                          {"x-handlers", handlers}};
    }
    return {{"type", "object"}, {"properties", props}, {"additionalProperties", false}};
}

// An override has the same keys as an object, less `prefab` and `overrides`. Its children still
// refer to the full object form, so a child added there may place a prefab.
json ObjectSchema(bool override) {
    json vec3 = KindSchema(FieldKind::Vec3);
    json props = {{"name", {{"type", "string"}, {"pattern", "^[^/]+$"}}},
                  {"tag", {{"type", "string"}}},
                  {"active", {{"type", "boolean"}, {"default", true}}},
                  {"hung", {{"type", "boolean"}, {"default", false}}},
                  {"position", vec3},
                  {"rotation", vec3},
                  {"scale", {{"anyOf", json::array({vec3, {{"type", "number"}}})}}},
                  {"components", DefRef("components")},
                  {"scripts", DefRef("scripts")},
                  {"children", {{"type", "array"}, {"items", DefRef("object")}}}};
    if (!override) {
        // Folders are allowed, a leading, trailing or double slash is not: "doors/iron" matches,
        // "/iron", "doors//iron" and "iron.json" do not.
        props["prefab"] = {{"type", "string"}, {"pattern", "^[A-Za-z0-9_-]+(/[A-Za-z0-9_-]+)*$"}};
        props["overrides"] = {{"type", "object"}, {"additionalProperties", DefRef("override")}};
    }
    return {{"type", "object"}, {"properties", props}, {"additionalProperties", false}};
}

}  // namespace

json SceneSchema() {
    json mixer = {
        {"type", "object"},
        {"required", {"name"}},
        {"properties",
         {{"name", {{"type", "string"}}},
          {"params", {{"type", "object"}, {"additionalProperties", {{"type", "number"}}}}}}},
        {"additionalProperties", false}};
    // These keys are the targets of DefRef; rename one and its references must follow.
    json defs = {
        {"object", ObjectSchema(false)},
        {"override", ObjectSchema(true)},
        {"components", ComponentsSchema()},
        {"scripts", ScriptsSchema()},
        {"mixer", mixer},
        {"prefab",
         {{"type", "object"},
          {"required", {"object"}},
          {"properties", {{"description", {{"type", "string"}}}, {"object", DefRef("object")}}},
          {"additionalProperties", false}}}};
    // The root has no required keys, so an empty object passes as a scene, but a key other than
    // those listed fails.
    return {{"$schema", "https://json-schema.org/draft/2020-12/schema"},
            {"title", "Gloam scene file (a prefab file is #/$defs/prefab)"},
            {"type", "object"},
            {"properties",
             {{"name", {{"type", "string"}}},
              {"mixers", {{"type", "array"}, {"items", DefRef("mixer")}}},
              {"objects", {{"type", "array"}, {"items", DefRef("object")}}}}},
            {"additionalProperties", false},
            {"$defs", defs}};
}

}  // namespace gloam
