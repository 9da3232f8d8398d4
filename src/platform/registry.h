#pragma once
// The registry of script classes: each class registers once its name, its
// designer-set fields, its public handlers and its class-wide values. The
// scene loader, the validator, button bindings and `gloam scripts --json`
// all read this one registry.
//
//   GLOAM_SCRIPT(TakeKey) {
//       c.Field("canvas", &TakeKey::canvas);
//       c.Field("KeyBook", &TakeKey::KeyBook).Sets("Cheie");  // a trigger it sets
//       c.Handler("OnButtonPress", &TakeKey::OnButtonPress);
//       c.Shared("Key", &TakeKey::Key);
//   }

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/math.h"
#include "platform/ref.h"
#include "platform/script.h"

namespace gloam {

class GameObject;

// clang-format off
enum class FieldKind {
    Bool, Int, Float, String, Vec2, Vec3, Quat, Enum,
    Object,      // Ref<GameObject>
    Component,   // Ref<some engine component>; `type` names it
    Script,      // Ref<some script class>; `type` names it
    Asset,       // Ref<SoundClip>, Ref<Mixer>; `type` names it
    ObjectList,  // std::vector<Ref<GameObject>>
};
// clang-format on

const char* FieldKindName(FieldKind k);

struct FieldInfo {
    std::string name;
    FieldKind kind = FieldKind::Bool;
    std::string type;                        // component, asset or enum name
    std::type_index refType = typeid(void);  // for script and component references
    std::vector<std::pair<std::string, int>> enumValues;
    bool isPrivate = false;  // not designer-set; listed for completeness
    bool optional = false;   // a reference the scripts may leave unset
    std::function<void*(Script&)> address;
    // What the field's target must offer: the clips the script plays on its
    // clip player and the triggers it sets on its animator (the validator checks them).
    std::vector<std::string> plays;
    std::vector<std::string> sets;
    // Whether `p` is the address of this field (or of an element of a list).
    bool Holds(Script& s, const void* p) const;
    FieldInfo& Plays(std::string clip) {
        plays.push_back(std::move(clip));
        return *this;
    }
    FieldInfo& Sets(std::string trigger) {
        sets.push_back(std::move(trigger));
        return *this;
    }
};

struct HandlerInfo {
    std::string name;
    bool takesFloat = false;
    std::function<void(Script&)> call;
    std::function<void(Script&, float)> callFloat;
    std::vector<int> loads;  // the build indices the handler loads, for the validator
    HandlerInfo& Loads(int buildIndex) {
        loads.push_back(buildIndex);
        return *this;
    }
};

struct SharedInfo {
    std::string name;
    FieldKind kind = FieldKind::Bool;
    void* address = nullptr;
};

struct ClassInfo {
    std::string name;
    std::type_index type = typeid(void);
    std::vector<FieldInfo> fields;
    std::vector<HandlerInfo> handlers;
    std::vector<SharedInfo> shared;
    bool loadsNextBuildIndex = false;  // a level exit: the scene list must hold the next index
    std::function<gloam::Script&(GameObject&)> addTo;
    std::function<std::unique_ptr<gloam::Script>()> make;  // a detached instance, for defaults
    const FieldInfo* FindField(std::string_view n) const;
    const HandlerInfo* FindHandler(std::string_view n) const;
};

class Registry {
public:
    static Registry& Get();
    void Add(ClassInfo info);
    const ClassInfo* Find(std::string_view name) const;
    const ClassInfo* Find(std::type_index type) const;
    const std::vector<std::unique_ptr<ClassInfo>>& Classes() const { return classes_; }

private:
    void Index();

    std::vector<std::unique_ptr<ClassInfo>> classes_;
    // Loads look classes up once per reference: indexed, not scanned.
    std::map<std::string, const ClassInfo*, std::less<>> byName_;
    std::unordered_map<std::type_index, const ClassInfo*> byType_;
};

// Type names used by references to engine components and assets.
template <class T>
concept HasTypeName = requires {
    T::kTypeName;
};

template <class T>
struct FieldTraits;

template <>
struct FieldTraits<bool> {
    static constexpr FieldKind kind = FieldKind::Bool;
};
template <>
struct FieldTraits<int> {
    static constexpr FieldKind kind = FieldKind::Int;
};
template <>
struct FieldTraits<float> {
    static constexpr FieldKind kind = FieldKind::Float;
};
template <>
struct FieldTraits<std::string> {
    static constexpr FieldKind kind = FieldKind::String;
};
template <>
struct FieldTraits<Vec2> {
    static constexpr FieldKind kind = FieldKind::Vec2;
};
template <>
struct FieldTraits<Vec3> {
    static constexpr FieldKind kind = FieldKind::Vec3;
};
template <>
struct FieldTraits<Quat> {
    static constexpr FieldKind kind = FieldKind::Quat;
};
template <>
struct FieldTraits<std::vector<Ref<GameObject>>> {
    static constexpr FieldKind kind = FieldKind::ObjectList;
};
template <>
struct FieldTraits<Ref<GameObject>> {
    static constexpr FieldKind kind = FieldKind::Object;
};
template <class T>
struct FieldTraits<Ref<T>> {
    static constexpr FieldKind kind =
        std::is_base_of_v<gloam::Script, T>
            ? FieldKind::Script
            : (std::is_base_of_v<gloam::Component, T> ? FieldKind::Component : FieldKind::Asset);
};

template <class C>
class ClassBuilder {
public:
    explicit ClassBuilder(ClassInfo& info) : info_(info) {}

    // A designer-set field.
    template <class M>
    FieldInfo& Field(std::string name, M C::*member) {
        FieldInfo f;
        f.name = std::move(name);
        if constexpr (std::is_enum_v<M>) {
            f.kind = FieldKind::Enum;
        } else {
            f.kind = FieldTraits<M>::kind;
        }
        if constexpr (requires { typename M::Type; }) {
            using T = typename M::Type;
            f.refType = typeid(T);
            if constexpr (HasTypeName<T>) f.type = T::kTypeName;
        }
        f.address = [member](Script& s) -> void* { return &(static_cast<C&>(s).*member); };
        info_.fields.push_back(std::move(f));
        return info_.fields.back();
    }
    // A designer-set field declared in a base class that several script
    // classes share.
    template <class M, class B>
        requires(std::is_base_of_v<B, C> && !std::is_same_v<B, C>)
    FieldInfo& Field(std::string name, M B::*member) {
        return Field(std::move(name), static_cast<M C::*>(member));
    }
    // An enumeration field with its value names.
    template <class M>
    requires std::is_enum_v<M> FieldInfo& Enum(std::string name, M C::*member, std::string enumName,
                                               std::vector<std::pair<std::string, int>> values) {
        FieldInfo& f = Field(std::move(name), member);
        f.type = std::move(enumName);
        f.enumValues = std::move(values);
        return f;
    }
    // A field the level data does not set (private state), listed in order.
    template <class M>
    FieldInfo& Private(std::string name, M C::*member) {
        FieldInfo& f = Field(std::move(name), member);
        f.isPrivate = true;
        return f;
    }
    // A public parameterless handler that buttons bind to.
    HandlerInfo& Handler(std::string name, void (C::*fn)()) {
        HandlerInfo h;
        h.name = std::move(name);
        h.call = [fn](Script& s) { (static_cast<C&>(s).*fn)(); };
        info_.handlers.push_back(std::move(h));
        return info_.handlers.back();
    }
    // A public handler with one float argument (slider value changes).
    HandlerInfo& Handler(std::string name, void (C::*fn)(float)) {
        HandlerInfo h;
        h.name = std::move(name);
        h.takesFloat = true;
        h.callFloat = [fn](Script& s, float v) { (static_cast<C&>(s).*fn)(v); };
        info_.handlers.push_back(std::move(h));
        return info_.handlers.back();
    }
    // The class loads the build index after the active scene's (a level exit).
    void LoadsNextBuildIndex() { info_.loadsNextBuildIndex = true; }
    // A class-wide value.
    template <class V>
    void Shared(std::string name, V* address) {
        SharedInfo s;
        s.name = std::move(name);
        if constexpr (std::is_same_v<V, bool>)
            s.kind = FieldKind::Bool;
        else if constexpr (std::is_same_v<V, int>)
            s.kind = FieldKind::Int;
        else if constexpr (std::is_same_v<V, float>)
            s.kind = FieldKind::Float;
        else if constexpr (std::is_same_v<V, Vec3>)
            s.kind = FieldKind::Vec3;
        else
            s.kind = FieldKind::String;
        s.address = address;
        info_.shared.push_back(std::move(s));
    }

private:
    ClassInfo& info_;
};

template <class C>
bool RegisterScript(const char* name, void (*describe)(ClassBuilder<C>&)) {
    ClassInfo info;
    info.name = name;
    info.type = typeid(C);
    info.addTo = [](GameObject& o) -> gloam::Script& { return o.Add<C>(); };
    info.make = [] { return std::unique_ptr<gloam::Script>(new C()); };
    ClassBuilder<C> b(info);
    describe(b);
    Registry::Get().Add(std::move(info));
    return true;
}

}  // namespace gloam

// Registers a script class; the body that follows describes it through `c`.
#define GLOAM_SCRIPT(Class)                                             \
    static void gloamDescribe_##Class(::gloam::ClassBuilder<Class>& c); \
    [[maybe_unused]] static const bool gloamRegistered_##Class =        \
        ::gloam::RegisterScript<Class>(#Class, &gloamDescribe_##Class); \
    static void gloamDescribe_##Class([[maybe_unused]] ::gloam::ClassBuilder<Class>& c)
