#pragma once
// Each world's own table of handles. A handle names its world by id; the
// id leads to the world's table through a small fixed array, so resolving
// a handle never looks at another world's objects, and a world's ids are
// never reused, so a handle kept from a world that ended names nothing.

#include <cstdint>

#include "engine/core/generational_pool.h"
#include "platform/ref.h"

namespace gloam {
class World;

namespace detail {

class HandleSpace {
public:
    // A world's space, registered under a fresh id; `owner` is the world.
    explicit HandleSpace(World* owner);
    ~HandleSpace();
    HandleSpace(const HandleSpace&) = delete;
    HandleSpace& operator=(const HandleSpace&) = delete;

    uint32_t id() const { return id_; }
    World* owner() const { return owner_; }
    // Gives an entity made elsewhere (before its world took it) a handle here.
    void Take(Entity& e);
    std::size_t Live() const { return table_.Taken(); }

    // The space a handle's world id names, or null when that world is gone.
    static HandleSpace* Find(uint32_t id) noexcept;
    // Where entities made outside any world's work get their handles.
    static HandleSpace& Loose();

    Handle Add(Entity* e);
    void Drop(Handle h);
    Entity* Resolve(Handle h) const;

private:
    struct LooseTag {};
    explicit HandleSpace(LooseTag);

    GenerationalPool<Entity*> table_;
    World* owner_ = nullptr;
    uint32_t id_ = 0;
};

// While alive, entities made on this thread take their handles in `space`.
class HomeScope {
public:
    explicit HomeScope(HandleSpace& space);
    ~HomeScope();
    HomeScope(const HomeScope&) = delete;
    HomeScope& operator=(const HomeScope&) = delete;

private:
    HandleSpace* previous_;
};

// The world a handle belongs to, or null.
World* WorldOf(Handle h) noexcept;

}  // namespace detail
}  // namespace gloam
