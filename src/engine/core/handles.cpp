// The table behind every checked reference: slot index plus generation.
#include "engine/core/generational_pool.h"
#include "platform/ref.h"

namespace gloam {
namespace {

using HandleTable = GenerationalPool<Entity*>;

HandleTable& Table() {
    static HandleTable* t = new HandleTable();  // outlives every static entity
    return *t;
}

Handle Add(Entity* e) {
    HandleTable::Id id = Table().Acquire();
    Table()[id.index] = e;
    return {id.index, id.generation};
}

}  // namespace

Entity::Entity() : handle_(Add(this)) {}
Entity::~Entity() {
    HandleTable& t = Table();
    if (t.Current({handle_.index, handle_.generation})) {
        t[handle_.index] = nullptr;
        t.Release(handle_.index);
    }
}

namespace detail {
Entity* Resolve(Handle h) noexcept {
    Entity* const* e = Table().Find({h.index, h.generation});
    return e ? *e : nullptr;
}
}  // namespace detail

}  // namespace gloam
