#pragma once
// The first-person character controller on the player object. Scripts switch
// it off and on; while off it neither moves nor looks.

#include "platform/scene.h"

namespace gloam {

class CharacterController : public Component {
public:
    static constexpr const char* kTypeName = "character_controller";
    float walkSpeed = 3.0f;   // world units per second
    float jumpHeight = 1.0f;  // world units
    Ref<GameObject> camera;   // the controller's camera object
};

}  // namespace gloam
