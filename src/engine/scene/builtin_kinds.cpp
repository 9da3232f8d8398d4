// The engine's own component kinds, as level data names them.
#include "engine/scene/builtin_kinds.h"

#include "engine/scene/component_kinds.h"
#include "platform/character.h"
#include "platform/physics.h"
#include "platform/render.h"

namespace gloam {
namespace {

using nlohmann::json;

// The material's settings sit one level inside MeshDrawer, so they go through getter and setter
// pairs, while primitive and size are bound by member pointer.
void DescribeMesh(ComponentBuilder<MeshDrawer>& c) {
    c.Help("draws a primitive shape with a material");
    c.Enum("primitive", &MeshDrawer::primitive, "Primitive",
           {"Box", "Sphere", "Capsule", "Cylinder", "Plane", "Quad"});
    c.Field("size", &MeshDrawer::size);
    c.Property<Vec3>(
         "colour", [](const MeshDrawer& m) { return m.material.colour; },
         [](MeshDrawer& m, Vec3 v) { m.material.colour = v; })
        .colour = true;
    c.Property<float>(
        "roughness", [](const MeshDrawer& m) { return m.material.roughness; },
        [](MeshDrawer& m, float v) { m.material.roughness = v; });
    // Starts as an int property, then is turned into an enum by hand. Both accessors passed here
    // are replaced below by ones that convert through the list of names.
    ComponentField& pattern = c.Property<int>(
        "pattern", [](const MeshDrawer& m) { return int(m.material.pattern); },
        [](MeshDrawer& m, int v) { m.material.pattern = Pattern(v); });
    pattern.kind = FieldKind::Enum;
    pattern.type = "Pattern";
    // A name's position in this list is the number stored: "Wood" is at index 2 and becomes
    // Pattern(2). The order must follow Pattern's own values, and the list must be filled before
    // the lambdas below copy it.
    pattern.enumValues = {"None", "Brick", "Wood", "Plaster", "Stone", "Checker"};
    pattern.defaultValue = "None";
    // The names are captured by copy, so the accessor does not depend on where the field itself is
    // kept. v starts at 0 so that it holds a definite value even if the conversion writes nothing.
    pattern.set = [e = pattern.enumValues](Component& m, const json& j, const RefResolver&) {
        int v = 0;
        detail::JsonToValue(FieldKind::Enum, j, &v, e);
        static_cast<MeshDrawer&>(m).material.pattern = Pattern(v);
    };
    pattern.get = [e = pattern.enumValues](const Component& m, const RefNamer&) {
        int v = int(static_cast<const MeshDrawer&>(m).material.pattern);
        return detail::ValueToJson(FieldKind::Enum, &v, e);
    };
    c.Property<float>(
        "patternScale", [](const MeshDrawer& m) { return m.material.patternScale; },
        [](MeshDrawer& m, float v) { m.material.patternScale = v; });
    c.Property<Vec3>(
        "patternOffset", [](const MeshDrawer& m) { return m.material.patternOffset; },
        [](MeshDrawer& m, Vec3 v) { m.material.patternOffset = v; });
    c.Property<Vec3>(
         "emissive", [](const MeshDrawer& m) { return m.material.emissive; },
         [](MeshDrawer& m, Vec3 v) { m.material.emissive = v; })
        .colour = true;
}

void DescribeLight(ComponentBuilder<Light>& c) {
    c.Help("a point or spot light");
    c.Enum("type", &Light::type, "LightType", {"Point", "Spot"});
    c.Colour("colour", &Light::colour);
    c.Field("intensity", &Light::intensity);
    c.Field("range", &Light::range);
    c.Field("spotAngle", &Light::spotAngle);
    c.Field("flicker", &Light::flicker);
}

void DescribeCamera(ComponentBuilder<Camera>& c) {
    c.Help("the view the player sees");
    c.Field("fieldOfView", &Camera::fieldOfView);
    c.Field("nearPlane", &Camera::nearPlane);
    c.Field("farPlane", &Camera::farPlane);
    c.Colour("clearColour", &Camera::clearColour);
    c.Field("ambient", &Camera::ambient);
    c.Field("fogDensity", &Camera::fogDensity);
    c.Field("flashlight", &Camera::flashlight);
}

// Shared by the solid and the zone kinds. The if constexpr tests keep a member from being named
// for a class that is not meant to have it: a box gets halfExtents, a sphere radius, a capsule
// radius and height.
template <class C>
void ColliderFields(ComponentBuilder<C>& c, bool zone) {
    c.template Base<Collider>();
    c.Field("center", &C::center);
    if constexpr (std::is_same_v<C, BoxCollider>) c.Field("halfExtents", &C::halfExtents);
    if constexpr (!std::is_same_v<C, BoxCollider>) c.Field("radius", &C::radius);
    if constexpr (std::is_same_v<C, CapsuleCollider>) c.Field("height", &C::height);
    // Zone kinds do not offer body, so level data that names it for a zone finds no such field.
    if (!zone) c.Field("body", &C::isBody);
    // isZone is not a field of its own: the kind chosen in the data decides it, through this hook.
    c.Finish([zone](C& col) { col.isZone = zone; });
    // One class serves two kinds, so the class alone cannot tell which kind a live collider is. A
    // BoxCollider with isZone true matches "zone", and with isZone false "box_collider".
    c.Matches([zone](const C& col) { return col.isZone == zone; });
}

template <class C>
void DescribeSolid(ComponentBuilder<C>& c) {
    c.Help("a solid collider: static level geometry, or a body that moves with its object");
    ColliderFields(c, false);
}

template <class C>
void DescribeZone(ComponentBuilder<C>& c) {
    c.Help("a trigger volume: scripts on its object get zone moments from bodies");
    ColliderFields(c, true);
}

// Built on first use and never deleted, so the list can be reached from another file's static
// initialisers and stays usable while the program exits.
std::vector<LookValueInfo>& LookValues() {
    static std::vector<LookValueInfo>* v = new std::vector<LookValueInfo>();  // static init
    return *v;
}

// A value of the controller's look, set through its look component.
ComponentField LookField(const LookValueInfo& info) {
    ComponentField f;
    f.name = info.name;
    f.kind = info.kind;
    // info is captured by value because RegisterCharacterLook replaces the list it came from. The
    // look is fetched anew on each access, so no pointer into it is kept between calls.
    auto address = [info](const Component& c) -> void* {
        CharacterLook* look = static_cast<const CharacterController&>(c).Look();
        return look ? info.address(*look) : nullptr;
    };
    // A controller without a look drops the value here without an error, and get below answers
    // with a JSON null.
    f.set = [info, address](Component& c, const nlohmann::json& j, const RefResolver&) {
        if (void* a = address(c)) detail::JsonToValue(info.kind, j, a, {});
    };
    f.get = [info, address](const Component& c, const RefNamer&) -> nlohmann::json {
        void* a = address(c);
        return a ? detail::ValueToJson(info.kind, a, {}) : nlohmann::json();
    };
    return f;
}

void DescribeController(ComponentBuilder<CharacterController>& c) {
    c.Help(
        "moves the player with the virtual axes and the jump button, and turns the view with its "
        "look");
    c.Field("walkSpeed", &CharacterController::walkSpeed);
    c.Field("jumpHeight", &CharacterController::jumpHeight);
    c.Field("camera", &CharacterController::camera);
    c.Field("stepHeight", &CharacterController::stepHeight);
    c.Field("gravity", &CharacterController::gravity);
    // Takes the list as it stands when the description runs. Before a look is registered it is
    // empty, and the controller has just its five own fields.
    for (const LookValueInfo& v : LookValues()) c.AddField(LookField(v));
}

}  // namespace

void RegisterBuiltinComponents() {
    RegisterComponent<MeshDrawer>("mesh", &DescribeMesh);
    RegisterComponent<Light>("light", &DescribeLight);
    RegisterComponent<Camera>("camera", &DescribeCamera);
    RegisterComponent<BoxCollider>("box_collider", &DescribeSolid<BoxCollider>);
    RegisterComponent<SphereCollider>("sphere_collider", &DescribeSolid<SphereCollider>);
    RegisterComponent<CapsuleCollider>("capsule_collider", &DescribeSolid<CapsuleCollider>);
    RegisterComponent<BoxCollider>("zone", &DescribeZone<BoxCollider>);
    RegisterComponent<SphereCollider>("sphere_zone", &DescribeZone<SphereCollider>);
    RegisterComponent<CapsuleCollider>("capsule_zone", &DescribeZone<CapsuleCollider>);
    RegisterAnimationKinds();
    RegisterAudioKinds();
    RegisterUiKinds();
    RegisterComponent<CharacterController>("character_controller", &DescribeController);
}

// The values must be stored before the kind is registered again, since DescribeController reads
// them from LookValues.
void RegisterCharacterLook(CharacterController::LookMaker make, std::vector<LookValueInfo> values) {
    CharacterController::SetLookMaker(make);
    LookValues() = std::move(values);
    // Described again with the look's values, whichever registered first.
    RegisterComponent<CharacterController>("character_controller", &DescribeController);
}

// The reference stays good after another RegisterCharacterLook, but the elements behind it are
// replaced, so pointers to single entries must not be kept.
const std::vector<LookValueInfo>& CharacterLookValues() {
    return LookValues();
}

}  // namespace gloam
