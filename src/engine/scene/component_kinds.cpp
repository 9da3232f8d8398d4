/*
 * Keeps the table of component kinds and converts single values between JSON and raw memory. The
 * first call to Get creates the table and fills it with the built-in kinds; later registrations
 * add to it or replace an entry of the same name. Lookups scan in registration order and return
 * null when nothing fits. The two converters trust the caller that the pointer really leads to a
 * value of the given FieldKind.
 */
#include "engine/scene/component_kinds.h"

#include <algorithm>

namespace gloam {

void RegisterBuiltinComponents();

// The pointer leads into the fields vector, so it must not be kept across a new registration of
// this kind.
const ComponentField* ComponentKind::FindField(std::string_view n) const {
    for (auto& f : fields)
        if (f.name == n) return &f;
    return nullptr;
}

bool ComponentKind::Is(std::string_view typeName) const {
    return std::find(isA.begin(), isA.end(), typeName) != isA.end();
}

ComponentRegistry& ComponentRegistry::Get() {
    static ComponentRegistry* r = new ComponentRegistry();  // used during static init
    static bool builtins = false;
    if (!builtins) {
        // Set before the call, because every built-in registration comes back through Get and
        // would otherwise recurse without end.
        builtins = true;  // the engine's own kinds always come first
        RegisterBuiltinComponents();
    }
    return *r;
}

void ComponentRegistry::Add(ComponentKind kind) {
    // Overwrites in place, so pointers to the kind stay valid and it keeps its position in the
    // table.
    for (auto& k : kinds_)
        if (k->name == kind.name) {
            *k = std::move(kind);
            return;
        }
    kinds_.push_back(std::make_unique<ComponentKind>(std::move(kind)));
}

const ComponentKind* ComponentRegistry::Find(std::string_view name) const {
    for (auto& k : kinds_)
        if (k->name == name) return k.get();
    return nullptr;
}

// typeid on the reference gives the object's real class. For a BoxCollider with isZone set,
// box_collider fits the class but its matches hook refuses, and the scan goes on to zone.
const ComponentKind* ComponentRegistry::KindOf(const Component& c) const {
    std::type_index t = typeid(c);
    for (auto& k : kinds_)
        if (k->type == t && (!k->matches || k->matches(c))) return k.get();
    return nullptr;
}

namespace detail {

nlohmann::json ValueToJson(FieldKind kind, const void* a, const std::vector<std::string>& enums) {
    switch (kind) {
        case FieldKind::Bool:
            return *static_cast<const bool*>(a);
        case FieldKind::Int:
            return *static_cast<const int*>(a);
        case FieldKind::Float:
            return *static_cast<const float*>(a);
        case FieldKind::String:
            return *static_cast<const std::string*>(a);
        case FieldKind::Vec2: {
            auto v = *static_cast<const Vec2*>(a);
            return nlohmann::json::array({v.x, v.y});
        }
        case FieldKind::Vec3: {
            auto v = *static_cast<const Vec3*>(a);
            return nlohmann::json::array({v.x, v.y, v.z});
        }
        // Written as three Euler angles, which JsonToValue turns back into a rotation.
        case FieldKind::Quat: {
            auto v = static_cast<const Quat*>(a)->ToEuler();
            return nlohmann::json::array({v.x, v.y, v.z});
        }
        case FieldKind::Enum: {
            int v = *static_cast<const int*>(a);
            // A number outside the list is written as it is: with two names, 1 gives the second
            // name and 5 gives 5.
            if (v >= 0 && size_t(v) < enums.size()) return enums[size_t(v)];
            return v;
        }
        default:
            return nullptr;
    }
}

// The JSON must already fit the kind: a wrong type or a short array makes the json library throw.
void JsonToValue(FieldKind kind, const nlohmann::json& j, void* a,
                 const std::vector<std::string>& enums) {
    auto num = [&](size_t i) { return j.at(i).get<float>(); };
    switch (kind) {
        case FieldKind::Bool:
            *static_cast<bool*>(a) = j.get<bool>();
            break;
        case FieldKind::Int:
            *static_cast<int*>(a) = j.get<int>();
            break;
        case FieldKind::Float:
            *static_cast<float*>(a) = j.get<float>();
            break;
        case FieldKind::String:
            *static_cast<std::string*>(a) = j.get<std::string>();
            break;
        case FieldKind::Vec2:
            *static_cast<Vec2*>(a) = {num(0), num(1)};
            break;
        case FieldKind::Vec3:
            *static_cast<Vec3*>(a) = {num(0), num(1), num(2)};
            break;
        case FieldKind::Quat:
            *static_cast<Quat*>(a) = Quat::Euler(num(0), num(1), num(2));
            break;
        case FieldKind::Enum: {
            int v = 0;
            if (j.is_string()) {
                auto it = std::find(enums.begin(), enums.end(), j.get<std::string>());
                // An unlisted name falls back to 0, the first value.
                v = it == enums.end() ? 0 : int(it - enums.begin());
            } else {
                v = j.get<int>();
            }
            *static_cast<int*>(a) = v;
            break;
        }
        // Other kinds, such as references, leave the target untouched; their fields are set
        // through a RefResolver.
        default:
            break;
    }
}

}  // namespace detail
}  // namespace gloam
