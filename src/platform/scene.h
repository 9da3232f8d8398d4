#pragma once
// Scene objects, their components and transforms, as the game scripts see them.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/math.h"
#include "platform/ref.h"

namespace gloam {

class GameObject;
class Script;
class World;

// Per-type preparation of a component added to an object; script.h adds the
// overload for scripts.
template <class T>
void PrepareComponent(T&) {}

// A part of a scene object: a script, collider, clip player, sound source...
// It is "live" while it is enabled, its object is active in the scene and it
// has not been destroyed.
class Component : public Entity {
public:
    GameObject& Object() const { return *object_; }
    // False only before the component is added to an object.
    bool HasObject() const { return object_ != nullptr; }
    bool Enabled() const { return enabled_; }
    void SetEnabled(bool on);
    bool IsLive() const { return live_; }
    bool IsDestroyed() const { return destroyed_; }

    // Scripts answer themselves; other components null.
    virtual Script* AsScript() { return nullptr; }

protected:
    // Called by the engine when the component becomes live or stops being live.
    virtual void OnLiveChanged(bool /*live*/) {}

private:
    friend class GameObject;
    friend class World;
    GameObject* object_ = nullptr;
    bool enabled_ = true;
    bool live_ = false;
    bool destroyed_ = false;  // destruction requested (takes effect at end of frame)
    bool admitted_ = false;   // the engine has run its first refresh
};

class GameObject final : public Entity {
public:
    const std::string& Name() const { return name_; }
    void SetName(std::string n) { name_ = std::move(n); }
    const std::string& Tag() const { return tag_; }
    void SetTag(std::string t) { tag_ = std::move(t); }
    // Whole-string, case-sensitive tag comparison.
    bool HasTag(std::string_view t) const { return tag_ == t; }

    // Showing a shown object or hiding a hidden one changes nothing.
    void SetActive(bool active);
    bool ActiveSelf() const { return active_; }
    // It and all its parents are active.
    bool ActiveInScene() const;
    bool IsDestroyed() const { return destroyed_; }

    // Transform. "Local" is relative to the parent object.
    Vec3 LocalPosition() const { return localPos_; }
    void SetLocalPosition(Vec3 p);
    Quat LocalRotation() const { return localRot_; }
    void SetLocalRotation(Quat q);
    Vec3 LocalEulerAngles() const { return localRot_.ToEuler(); }
    void SetLocalEulerAngles(Vec3 e) { SetLocalRotation(Quat::Euler(e)); }
    Vec3 LocalScale() const { return localScale_; }
    void SetLocalScale(Vec3 s);

    Vec3 Position() const;
    void SetPosition(Vec3 p);
    Quat Rotation() const;
    void SetRotation(Quat q);
    Vec3 EulerAngles() const { return Rotation().ToEuler(); }
    void SetEulerAngles(Vec3 e) { SetRotation(Quat::Euler(e)); }
    // Product of the scales up the parent chain (no shear).
    Vec3 WorldScale() const;
    // Maps a point from this object's local space to the world.
    Vec3 TransformPoint(Vec3 local) const;

    Ref<GameObject> Parent() const;
    GameObject* ParentPtr() const { return parent_; }
    // Reparents; with keepWorldPlace the world position and rotation stay.
    void SetParent(const Ref<GameObject>& parent, bool keepWorldPlace = true);
    const std::vector<GameObject*>& Children() const { return children_; }
    // A direct child by name, or unset.
    Ref<GameObject> FindChild(std::string_view name) const;
    // A descendant by path of names separated by '/', or unset.
    Ref<GameObject> FindPath(std::string_view path) const;

    // The first component of type T on this object, or unset.
    template <class T>
    Ref<T> Find() const {
        for (auto& c : components_)
            if (!c->destroyed_)
                if (auto* t = dynamic_cast<T*>(c.get())) return Ref<T>(t);
        return {};
    }
    template <class T>
    T* FindPtr() const {
        for (auto& c : components_)
            if (!c->destroyed_)
                if (auto* t = dynamic_cast<T*>(c.get())) return t;
        return nullptr;
    }
    template <class T, class... Args>
    T& Add(Args&&... args) {
        auto c = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *c;
        PrepareComponent(ref);
        AddComponent(std::move(c));
        return ref;
    }
    const std::vector<std::unique_ptr<Component>>& Components() const { return components_; }
    void AddComponent(std::unique_ptr<Component> c);

    // Bumped whenever this object's world transform may have changed.
    uint32_t TransformVersion() const { return transformVersion_; }
    World& world() const { return *world_; }

private:
    friend class World;
    GameObject(World& w, std::string name) : world_(&w), name_(std::move(name)) {}
    void TouchTransform();

    World* world_;
    std::string name_;
    std::string tag_;
    bool active_ = true;
    bool destroyed_ = false;
    GameObject* parent_ = nullptr;
    std::vector<GameObject*> children_;
    std::vector<std::unique_ptr<Component>> components_;
    Vec3 localPos_{};
    Quat localRot_{};
    Vec3 localScale_{1, 1, 1};
    uint32_t transformVersion_ = 1;
    uint32_t slot_ = 0;  // index in the world's object list
};

// Destroys an object (with its children and components) at the end of the
// frame. Destroying an unset or already destroyed object does nothing.
void Destroy(const Ref<GameObject>& object);
void Destroy(GameObject* object);
// Destroys a single component (a script, for example) at the end of the frame.
void Destroy(Component* component);

}  // namespace gloam
