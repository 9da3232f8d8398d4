#pragma once
// The registry of engine components that level data can place on an object:
// each kind registers its name, its fields (with kinds and defaults) and how
// to add it. The scene loader, the validator and `gloam schema` read this one
// table, and engineers register their own components the same way:
//
//   GLOAM_COMPONENT(CharacterController) {
//       c.Field("walkSpeed", &CharacterController::walkSpeed);
//       c.Field("camera", &CharacterController::camera);
//   }

#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <vector>

#include "platform/registry.h"
#include "platform/scene.h"

namespace gloam {

// Turns a reference text of the level data into the live thing it names.
// Only used while building a scene that has been checked, so it never fails
// for a reference the checker accepted.
class RefResolver {
public:
    virtual ~RefResolver() = default;
    virtual GameObject* Object(const std::string& path) const = 0;
    // A component of the type named `type` (a kind name, or a base such as "collider").
    virtual Component* ComponentOf(const std::string& path, std::string_view type) const = 0;
    virtual Entity* Asset(std::string_view type, const std::string& name) const = 0;
    // The script of class `cls` on the object at `path`.
    virtual Script* ScriptOf(const std::string& path, std::string_view cls) const = 0;
};

// Turns a live reference back into text (for writing scenes and round trips).
class RefNamer {
public:
    virtual ~RefNamer() = default;
    virtual std::string PathOf(const GameObject* o) const = 0;
};

// Problems found in a custom field's JSON; `where` is a JSON pointer suffix.
class FieldCheck {
public:
    virtual ~FieldCheck() = default;
    virtual void Problem(const std::string& where, const std::string& what) = 0;
    // Reference checks, done once the whole scene tree is known.
    // A descendant of the component's own object, by '/'-separated path.
    virtual void NeedChild(const std::string& where, const std::string& path) = 0;
    // A public handler `cls.handler` of a script on the object at `path`.
    virtual void NeedHandler(const std::string& where, const std::string& path,
                             const std::string& cls, const std::string& handler,
                             bool takesFloat) = 0;
};

// "Object:Class.Handler" split into its parts; false when malformed.
struct BindingText {
    std::string path, cls, handler;
    static bool Parse(const std::string& text, BindingText& out);
};

struct ComponentField {
    std::string name;
    FieldKind kind = FieldKind::Float;
    std::string type;                     // enum, component or asset type name
    std::vector<std::string> enumValues;  // names by value, for enums
    bool colour = false;                  // a Vec3 that is an RGB colour
    nlohmann::json defaultValue;
    // Custom fields (clips, states, bindings) describe and check their own JSON.
    bool custom = false;
    nlohmann::json schema;
    std::function<void(const nlohmann::json&, FieldCheck&)> check;

    std::function<void(Component&, const nlohmann::json&, const RefResolver&)> set;
    std::function<nlohmann::json(const Component&, const RefNamer&)> get;
};

struct ComponentKind {
    std::string name;
    std::type_index type = typeid(void);
    std::vector<std::string> isA;  // its own name and the type names of its bases
    std::string help;
    std::vector<ComponentField> fields;
    std::function<Component&(GameObject&)> add;
    std::function<std::unique_ptr<Component>()> make;  // a detached instance, for defaults
    // After every field is set (derived settings such as a zone's flag).
    std::function<void(Component&)> finish;
    // Tells kinds that share a class apart (a box zone is a box collider).
    std::function<bool(const Component&)> matches;

    const ComponentField* FindField(std::string_view n) const;
    bool Is(std::string_view typeName) const;
};

class ComponentRegistry {
public:
    static ComponentRegistry& Get();
    void Add(ComponentKind kind);
    const ComponentKind* Find(std::string_view name) const;
    // The kind that made this component (exact class match; the first registered).
    const ComponentKind* KindOf(const Component& c) const;
    const std::vector<std::unique_ptr<ComponentKind>>& Kinds() const { return kinds_; }

private:
    std::vector<std::unique_ptr<ComponentKind>> kinds_;
};

namespace detail {
nlohmann::json ValueToJson(FieldKind kind, const void* value,
                           const std::vector<std::string>& enums);
// Writes a checked JSON value into a field of this kind.
void JsonToValue(FieldKind kind, const nlohmann::json& j, void* value,
                 const std::vector<std::string>& enums);
}  // namespace detail

template <class C>
class ComponentBuilder {
public:
    explicit ComponentBuilder(ComponentKind& kind) : kind_(kind) {}

    // A plain data member: bool, int, float, string, vectors, object or asset references.
    template <class M, class B>
    requires std::is_base_of_v<B, C> ComponentField& Field(std::string name, M B::*member) {
        ComponentField f;
        f.name = std::move(name);
        f.kind = FieldTraits<M>::kind;
        if constexpr (requires { typename M::Type; }) {
            using T = typename M::Type;
            if constexpr (HasTypeName<T>) f.type = T::kTypeName;
        }
        f.set = [member](Component& c, const nlohmann::json& j, const RefResolver& r) {
            M& m = static_cast<C&>(c).*member;
            if constexpr (std::is_same_v<M, Ref<GameObject>>) {
                m = Ref<GameObject>(r.Object(j.get<std::string>()));
            } else if constexpr (requires { typename M::Type; }) {
                using T = typename M::Type;
                if constexpr (std::is_base_of_v<Component, T>)
                    m = Ref<T>(static_cast<T*>(r.ComponentOf(j.get<std::string>(), T::kTypeName)));
                else
                    m = Ref<T>(static_cast<T*>(r.Asset(T::kTypeName, j.get<std::string>())));
            } else {
                detail::JsonToValue(FieldTraits<M>::kind, j, &m, {});
            }
        };
        f.get = [member](const Component& c, const RefNamer& n) -> nlohmann::json {
            const M& m = static_cast<const C&>(c).*member;
            if constexpr (std::is_same_v<M, Ref<GameObject>>) {
                GameObject* o = m.TryGet();
                return o ? nlohmann::json(n.PathOf(o)) : nlohmann::json();
            } else if constexpr (requires { typename M::Type; }) {
                using T = typename M::Type;
                if constexpr (std::is_base_of_v<Component, T>) {
                    T* t = m.TryGet();
                    return t ? nlohmann::json(n.PathOf(&t->Object())) : nlohmann::json();
                } else {
                    T* t = m.TryGet();
                    return t ? nlohmann::json(t->Name()) : nlohmann::json();
                }
            } else {
                return detail::ValueToJson(FieldTraits<M>::kind, &m, {});
            }
        };
        return Push(std::move(f));
    }
    // An RGB colour (a Vec3 written as [r, g, b]).
    template <class B>
    requires std::is_base_of_v<B, C> ComponentField& Colour(std::string name, Vec3 B::*member) {
        ComponentField& f = Field(std::move(name), member);
        f.colour = true;
        return f;
    }
    // An enumeration whose values are named in order from 0.
    template <class M, class B>
        requires(std::is_enum_v<M>&& std::is_base_of_v<B, C>)
    ComponentField& Enum(std::string name, M B::*member, std::string enumName,
                         std::vector<std::string> names) {
        ComponentField f;
        f.name = std::move(name);
        f.kind = FieldKind::Enum;
        f.type = std::move(enumName);
        f.enumValues = std::move(names);
        f.set = [member, e = f.enumValues](Component& c, const nlohmann::json& j,
                                           const RefResolver&) {
            int v = 0;
            detail::JsonToValue(FieldKind::Enum, j, &v, e);
            static_cast<C&>(c).*member = M(v);
        };
        f.get = [member, e = f.enumValues](const Component& c, const RefNamer&) {
            int v = int(static_cast<const C&>(c).*member);
            return detail::ValueToJson(FieldKind::Enum, &v, e);
        };
        return Push(std::move(f));
    }
    // A value behind accessors (a slider's range, a label's text).
    template <class V>
    ComponentField& Property(std::string name, std::function<V(const C&)> get,
                             std::function<void(C&, V)> set) {
        ComponentField f;
        f.name = std::move(name);
        f.kind = FieldTraits<V>::kind;
        f.set = [set, kind = f.kind](Component& c, const nlohmann::json& j, const RefResolver&) {
            V v{};
            detail::JsonToValue(kind, j, &v, {});
            set(static_cast<C&>(c), v);
        };
        f.get = [get, kind = f.kind](const Component& c, const RefNamer&) {
            V v = get(static_cast<const C&>(c));
            return detail::ValueToJson(kind, &v, {});
        };
        return Push(std::move(f));
    }
    // A field with its own JSON shape, checker and setter.
    ComponentField& Custom(std::string name, nlohmann::json schema,
                           std::function<void(const nlohmann::json&, FieldCheck&)> check,
                           std::function<void(C&, const nlohmann::json&, const RefResolver&)> set,
                           std::function<nlohmann::json(const C&, const RefNamer&)> get) {
        ComponentField f;
        f.name = std::move(name);
        f.custom = true;
        f.schema = std::move(schema);
        f.check = std::move(check);
        f.set = [set](Component& c, const nlohmann::json& j, const RefResolver& r) {
            set(static_cast<C&>(c), j, r);
        };
        f.get = [get](const Component& c, const RefNamer& n) {
            return get(static_cast<const C&>(c), n);
        };
        return Push(std::move(f));
    }
    // A field whose kind is known only at run time (the game's look values).
    ComponentField& AddField(ComponentField f) { return Push(std::move(f)); }
    // Scripts' references of base type B accept this kind too.
    template <class B>
    void Base() {
        kind_.isA.push_back(B::kTypeName);
    }
    void Help(std::string text) { kind_.help = std::move(text); }
    void Finish(std::function<void(C&)> fn) {
        kind_.finish = [fn](Component& c) { fn(static_cast<C&>(c)); };
    }
    void Matches(std::function<bool(const C&)> fn) {
        kind_.matches = [fn](const Component& c) { return fn(static_cast<const C&>(c)); };
    }

private:
    ComponentField& Push(ComponentField f) {
        kind_.fields.push_back(std::move(f));
        return kind_.fields.back();
    }
    ComponentKind& kind_;
};

// Registers component class C under `name` (C::kTypeName by default).
template <class C>
bool RegisterComponent(std::string name, void (*describe)(ComponentBuilder<C>&)) {
    ComponentKind kind;
    kind.name = std::move(name);
    kind.type = typeid(C);
    kind.isA.push_back(kind.name);
    if (kind.name != C::kTypeName) kind.isA.push_back(C::kTypeName);
    kind.add = [](GameObject& o) -> Component& { return o.Add<C>(); };
    kind.make = [] { return std::unique_ptr<Component>(new C()); };
    ComponentBuilder<C> b(kind);
    b.template Property<bool>(
        "enabled", [](const C& c) { return c.Enabled(); }, [](C& c, bool on) { c.SetEnabled(on); });
    describe(b);
    std::unique_ptr<Component> probe = kind.make();
    for (ComponentField& f : kind.fields)
        if (!f.custom && f.get) {
            struct NoNames : RefNamer {
                std::string PathOf(const GameObject*) const override { return {}; }
            } none;
            f.defaultValue = f.get(*probe, none);
        }
    ComponentRegistry::Get().Add(std::move(kind));
    return true;
}

}  // namespace gloam

// Registers a component class under its kTypeName; the body describes it through `c`.
#define GLOAM_COMPONENT(Class)                                                                \
    static void gloamDescribeComponent_##Class(::gloam::ComponentBuilder<Class>& c);          \
    [[maybe_unused]] static const bool gloamComponentRegistered_##Class =                     \
        ::gloam::RegisterComponent<Class>(Class::kTypeName, &gloamDescribeComponent_##Class); \
    static void gloamDescribeComponent_##Class([[maybe_unused]] ::gloam::ComponentBuilder<Class>& c)
