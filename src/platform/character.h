#pragma once
// The first-person character controller on the player object: a capsule
// moved by sweeps through the level (collide and slide, gravity, jumping,
// stepping up small ledges), driven by the virtual axes "Horizontal" and
// "Vertical" and the button "Jump". It carries the game's look component,
// which it calls at its creation, every frame and every physics step.
// Scripts switch it off and on; while off it neither moves nor looks, and
// its look resumes from the frame after it is switched back on.

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/math.h"
#include "platform/registry.h"
#include "platform/scene.h"

namespace gloam {

class CapsuleCollider;

// What the controller calls on its look component (the game's MouseLook).
class CharacterLook {
public:
    virtual ~CharacterLook() = default;
    // Once, when the controller first comes to life.
    virtual void Init(GameObject& character, GameObject& camera) = 0;
    // Every frame.
    virtual void LookRotation(GameObject& character, GameObject& camera) = 0;
    // Every physics step.
    virtual void UpdateCursorLock() = 0;
};

class CharacterController : public Component {
public:
    static constexpr const char* kTypeName = "character_controller";
    using LookMaker = std::unique_ptr<CharacterLook> (*)();

    CharacterController();
    ~CharacterController() override;

    float walkSpeed = 3.0f;   // world units per second
    float jumpHeight = 1.0f;  // world units the feet rise at the top of a jump
    Ref<GameObject> camera;   // the controller's camera object
    float stepHeight = 0.3f;  // ledges up to this height are walked onto
    float gravity = 9.81f;    // world units per second squared

    // The look component; null only when the game installed none.
    CharacterLook* Look() const { return look_.get(); }
    // The game's controls install the maker of their look component; gives
    // back the one it replaces.
    static LookMaker SetLookMaker(LookMaker make);

    bool Grounded() const { return grounded_; }
    // Vertical speed, world units per second, up positive.
    float VerticalSpeed() const { return verticalSpeed_; }
    // The capsule it moves (its object's capsule body), once it is live.
    CapsuleCollider* Capsule() const;

    // Engine side: one physics step of movement, and the frame's look.
    void Step(float dt);
    void LookFrame();

protected:
    void OnLiveChanged(bool live) override;

private:
    void RecoverFromPenetration();
    bool LookReady() const;

    std::unique_ptr<CharacterLook> look_;
    Ref<CapsuleCollider> capsule_;
    bool looked_ = false;       // Init has run
    long resumedInFrame_ = -1;  // the frame it was last switched back on in
    bool grounded_ = false;
    bool jumpQueued_ = false;
    float verticalSpeed_ = 0;
};

// A value of the look component that level data sets on the controller
// (a field of `character_controller`).
struct LookValueInfo {
    std::string name;
    FieldKind kind = FieldKind::Float;
    std::function<void*(CharacterLook&)> address;  // null when the look lacks it
};

template <class L>
class LookBuilder {
public:
    explicit LookBuilder(std::vector<LookValueInfo>& values) : values_(values) {}
    template <class V>
    void Value(std::string name, V L::*member) {
        // Null for a look of another class (a test's own look).
        values_.push_back(
            {std::move(name), FieldTraits<V>::kind, [member](CharacterLook& l) -> void* {
                 L* look = dynamic_cast<L*>(&l);
                 return look ? &(look->*member) : nullptr;
             }});
    }

private:
    std::vector<LookValueInfo>& values_;
};

// Installs the game's look component: every controller made from now on
// carries one, and the controller's description lists its values.
void RegisterCharacterLook(CharacterController::LookMaker make, std::vector<LookValueInfo> values);
// The values of the installed look, in registration order.
const std::vector<LookValueInfo>& CharacterLookValues();

template <class L>
bool RegisterCharacterLook(void (*describe)(LookBuilder<L>&)) {
    std::vector<LookValueInfo> values;
    LookBuilder<L> b(values);
    describe(b);
    RegisterCharacterLook([] { return std::unique_ptr<CharacterLook>(new L()); },
                          std::move(values));
    return true;
}

}  // namespace gloam
