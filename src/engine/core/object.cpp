// Scene objects and their transforms.
#include "engine/core/world.h"
#include "engine/core/world_place.h"
#include "platform/scene.h"
#include "platform/script.h"

namespace gloam {

// Recurses up to the root, so the cost grows with depth and nothing is cached. A parent at x 10
// with scale 2 and no rotation puts a child at local x 1 at 10 + 2 * 1 = 12. Scales multiply per
// axis.
WorldPlace WorldPlaceOf(const GameObject* o) {
    if (!o) return {};
    WorldPlace p = WorldPlaceOf(o->ParentPtr());
    WorldPlace r;
    r.pos = p.pos + p.rot * Scale(p.scale, o->LocalPosition());
    r.rot = (p.rot * o->LocalRotation()).Normalized();
    r.scale = Scale(p.scale, o->LocalScale());
    return r;
}

namespace {

using Pose = WorldPlace;

Pose WorldPose(const GameObject* o) {
    return WorldPlaceOf(o);
}

// A parent scaled to zero on an axis has no inverse there; 0 keeps infinities and NaN out of local
// positions.
float SafeDiv(float a, float b) {
    return b != 0 ? a / b : 0.0f;
}

}  // namespace

// Before admission just the flag is recorded. Afterwards liveness is compared across the refresh,
// so creation runs when the component really becomes live, and once per script.
void Component::SetEnabled(bool on) {
    if (enabled_ == on) return;
    enabled_ = on;
    if (!admitted_) return;
    World& w = object_->world();
    bool was = live_;
    w.RefreshComponent(*this);
    if (!was && live_)
        if (Script* s = AsScript(); s && !s->Created())
            w.RunCreation(*s);  // creation follows the first enable
}

void GameObject::SetActive(bool active) {
    world_->SetObjectActive(*this, active);
}

// One inactive ancestor is enough to make the object inactive.
bool GameObject::ActiveInScene() const {
    for (const GameObject* o = this; o; o = o->parent_)
        if (!o->active_) return false;
    return true;
}

// World places of descendants depend on this transform, so the whole subtree gets new versions.
void GameObject::TouchTransform() {
    ++transformVersion_;
    for (GameObject* c : children_) c->TouchTransform();
}

void GameObject::SetLocalPosition(Vec3 p) {
    localPos_ = p;
    TouchTransform();
}

void GameObject::SetLocalRotation(Quat q) {
    localRot_ = q.Normalized();
    TouchTransform();
}

void GameObject::SetLocalScale(Vec3 s) {
    localScale_ = s;
    TouchTransform();
}

Vec3 GameObject::Position() const {
    return WorldPose(this).pos;
}
Quat GameObject::Rotation() const {
    return WorldPose(this).rot;
}
Vec3 GameObject::WorldScale() const {
    return WorldPose(this).scale;
}

Vec3 GameObject::TransformPoint(Vec3 local) const {
    Pose p = WorldPose(this);
    return p.pos + p.rot * Scale(p.scale, local);
}

// Undoes the parent's place in reverse order: subtract, unrotate, divide by scale. With the parent
// at x 10 and scale 2, world x 12 gives (12 - 10) / 2 = local 1.
void GameObject::SetPosition(Vec3 p) {
    if (!parent_) return SetLocalPosition(p);
    Pose pp = WorldPose(parent_);
    Vec3 l = pp.rot.Inverse() * (p - pp.pos);
    SetLocalPosition(
        {SafeDiv(l.x, pp.scale.x), SafeDiv(l.y, pp.scale.y), SafeDiv(l.z, pp.scale.z)});
}

// Removes the parent's turn from the left, matching the parent-times-local order used to compose
// world rotations.
void GameObject::SetRotation(Quat q) {
    if (!parent_) return SetLocalRotation(q);
    SetLocalRotation(WorldPose(parent_).rot.Inverse() * q.Normalized());
}

Ref<GameObject> GameObject::Parent() const {
    return Ref<GameObject>(parent_);
}

// An unset reference means no parent.
void GameObject::SetParent(const Ref<GameObject>& parent, bool keepWorldPlace) {
    GameObject* p = parent.IsSet() ? &parent.get() : nullptr;
    world_->Reparent(*this, p, keepWorldPlace);
}

// Looks at direct children only; one already marked destroyed is passed over, so a live namesake
// after it can be found.
Ref<GameObject> GameObject::FindChild(std::string_view name) const {
    for (GameObject* c : children_)
        if (c->name_ == name && !c->destroyed_) return Ref<GameObject>(c);
    return {};
}

// Each pass takes the part before the slash: "Arm/Hand" finds Arm, then Hand below it. An empty
// path gives this object, "Arm/" gives Arm, and a missing part gives an unset reference.
Ref<GameObject> GameObject::FindPath(std::string_view path) const {
    const GameObject* cur = this;
    while (!path.empty()) {
        size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        Ref<GameObject> next = cur->FindChild(part);
        if (!next.IsSet()) return {};
        cur = next.TryGet();
        if (slash == std::string_view::npos) break;
        path.remove_prefix(slash + 1);
    }
    return Ref<GameObject>(const_cast<GameObject*>(cur));
}

void GameObject::AddComponent(std::unique_ptr<Component> c) {
    world_->Adopt(*this, std::move(c));
}

// A reference whose object is gone does nothing; otherwise the request goes to the object's own
// world.
void Destroy(const Ref<GameObject>& object) {
    if (GameObject* o = object.TryGet()) o->world().RequestDestroy(*o);
}

void Destroy(GameObject* object) {
    if (object) object->world().RequestDestroy(*object);
}

void Destroy(Component* component) {
    if (component) component->Object().world().RequestDestroy(*component);
}

}  // namespace gloam
