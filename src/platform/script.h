#pragma once
// Game scripts: a component with moments the engine calls in a fixed order:
// enable, creation (once), per frame, physics step, zone enter / stay / exit,
// disable, destroyed.

#include <cstdint>
#include <type_traits>

#include "platform/scene.h"
#include "platform/sequence.h"

namespace gloam {

class Collider;
struct PointerEvent;

// Which moments a script class handles, so that the engine only walks the
// scripts that need a moment.
struct Moments {
    bool frame = false;
    bool physicsStep = false;
    bool zones = false;
    bool pointer = false;
};

class Script : public Component {
public:
    // Moments.
    virtual void OnEnable() {}
    virtual void OnCreate() {}
    virtual void OnFrame() {}
    virtual void OnPhysicsStep() {}
    virtual void OnZoneEnter(Collider& /*other*/) {}
    virtual void OnZoneStay(Collider& /*other*/) {}
    virtual void OnZoneExit(Collider& /*other*/) {}
    virtual void OnDisable() {}
    virtual void OnDestroyed() {}
    // Pointer events on the on-screen element this script sits on.
    virtual void OnPointerDown(const PointerEvent& /*e*/) {}
    virtual void OnPointerDrag(const PointerEvent& /*e*/) {}
    virtual void OnPointerUp(const PointerEvent& /*e*/) {}

    // Starts a sequence on this script: its first step runs now, inside this
    // call. Nothing runs when this script's object is not active in the scene.
    void StartSequence(Sequence s);
    // Ends every sequence of this script.
    void StopSequences();

    // The registered class name, or "Script" for unregistered classes.
    const char* ClassName() const;
    bool Created() const { return created_; }
    const Moments& moments() const { return moments_; }

    // Used by GameObject::Add; computes which moments T overrides.
    template <class T>
    static Moments MomentsOf() {
        Moments m;
        m.frame = !std::is_same_v<decltype(&T::OnFrame), void (Script::*)()>;
        m.physicsStep = !std::is_same_v<decltype(&T::OnPhysicsStep), void (Script::*)()>;
        m.zones = !std::is_same_v<decltype(&T::OnZoneEnter), void (Script::*)(Collider&)> ||
                  !std::is_same_v<decltype(&T::OnZoneStay), void (Script::*)(Collider&)> ||
                  !std::is_same_v<decltype(&T::OnZoneExit), void (Script::*)(Collider&)>;
        m.pointer =
            !std::is_same_v<decltype(&T::OnPointerDown), void (Script::*)(const PointerEvent&)> ||
            !std::is_same_v<decltype(&T::OnPointerDrag), void (Script::*)(const PointerEvent&)> ||
            !std::is_same_v<decltype(&T::OnPointerUp), void (Script::*)(const PointerEvent&)>;
        return m;
    }

    Script* AsScript() override { return this; }

protected:
    void OnLiveChanged(bool live) override;

private:
    // Sets the moments when GameObject::Add makes the script.
    template <class T>
        requires std::is_base_of_v<Script, T>
    friend void PrepareComponent(T& s);
    friend class World;
    friend class GameObject;
    friend class Scheduler;
    Moments moments_;
    bool created_ = false;
    bool enabledCalled_ = false;  // OnEnable ran and OnDisable not yet
    uint32_t firstSequence_ = 0;  // head of this script's sequence list (0: none)
    uint32_t listIndex_[2] = {UINT32_MAX, UINT32_MAX};  // per-frame and physics-step lists
};

template <class T>
    requires std::is_base_of_v<Script, T>
void PrepareComponent(T& s) {
    s.moments_ = Script::MomentsOf<T>();
}

// Adds a script (or any component) of class T to an object; the script's
// enable and creation moments come at the next phase of the frame.
template <class T>
T& AddScript(GameObject& obj) {
    return obj.Add<T>();
}

}  // namespace gloam
