#pragma once
// Checked references: a generational handle that is unset, live or destroyed.
// Using an unset or destroyed reference throws MissingReference, which the
// engine catches at the boundary of the running handler or sequence step.

#include <cstddef>
#include <cstdint>
#include <exception>
#include <new>
#include <type_traits>

namespace gloam {

// Names an entity in the world it belongs to: a slot of that world's table,
// the world's id (0: made outside any world) and the slot's generation.
struct Handle {
    uint32_t index = 0;
    uint32_t world = 0;
    uint32_t generation = 0;  // 0 means unset
    bool IsSet() const { return generation != 0; }
    friend bool operator==(Handle a, Handle b) = default;
};

namespace detail {
class HandleSpace;
}

// Base of everything a reference can name: scene objects, components, assets.
class Entity {
public:
    Entity();
    Entity(const Entity&) = delete;
    Entity& operator=(const Entity&) = delete;
    virtual ~Entity();
    Handle handle() const { return handle_; }

    // Pooled by size (objects and components are made and dropped in bulk).
    static void* operator new(std::size_t size);
    static void operator delete(void* p, std::size_t size) noexcept;
    static void* operator new(std::size_t size, std::align_val_t align);
    static void operator delete(void* p, std::size_t size, std::align_val_t align) noexcept;

private:
    friend class detail::HandleSpace;  // moves a handle into the world that adopts it
    Handle handle_;
};

namespace detail {
// Looks a handle up; null when unset or destroyed.
Entity* Resolve(Handle h) noexcept;
}  // namespace detail

// Thrown on any use of an unset or destroyed reference. `ref` is the address
// of the Ref that was used, so the engine can name the script's field.
class MissingReference : public std::exception {
public:
    MissingReference(const void* ref, bool wasSet) : ref_(ref), wasSet_(wasSet) {}
    const char* what() const noexcept override {
        return wasSet_ ? "reference to a destroyed object" : "reference is not set";
    }
    const void* ref() const { return ref_; }
    bool wasSet() const { return wasSet_; }

private:
    const void* ref_;
    bool wasSet_;
};

template <class T>
class Ref {
public:
    using Type = T;
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* p) : h_(p ? static_cast<const Entity*>(p)->handle() : Handle{}) {}
    Ref(T& p) : h_(static_cast<const Entity&>(p).handle()) {}
    template <class U>
        requires(std::is_base_of_v<T, U> && !std::is_same_v<T, U>)
    Ref(const Ref<U>& o) : h_(o.handle()) {}

    T* operator->() const { return &get(); }
    T& operator*() const { return get(); }
    T& get() const {
        T* p = TryGet();
        if (!p) throw MissingReference(this, h_.IsSet());
        return *p;
    }
    // Null when unset or destroyed; never throws.
    T* TryGet() const noexcept {
        Entity* e = detail::Resolve(h_);
        return e ? static_cast<T*>(e) : nullptr;
    }
    bool IsSet() const noexcept { return h_.IsSet(); }
    bool IsAlive() const noexcept { return TryGet() != nullptr; }
    Handle handle() const noexcept { return h_; }
    static Ref FromHandle(Handle h) {
        Ref r;
        r.h_ = h;
        return r;
    }
    friend bool operator==(const Ref& a, const Ref& b) { return a.h_ == b.h_; }

private:
    Handle h_;
};

}  // namespace gloam
