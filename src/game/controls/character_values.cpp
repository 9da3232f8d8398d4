// The character controller as level data sets it: the engine's movement
// values and the MouseLook it carries. The MouseLook belongs to the game,
// so the game adds the controller's full description to the component table.
#include <memory>

#include "engine/scene/component_kinds.h"
#include "game/controls/mouse_look.h"

namespace gloam::game {
namespace {

template <class V>
void LookValue(ComponentBuilder<CharacterController>& c, const char* name, V MouseLook::*member) {
    c.Property<V>(
        name,
        [member](const CharacterController& k) {
            return MouseLookOf(const_cast<CharacterController&>(k)).*member;
        },
        [member](CharacterController& k, V v) { MouseLookOf(k).*member = v; });
}

void DescribeController(ComponentBuilder<CharacterController>& c) {
    c.Help(
        "moves the player with the virtual axes and the jump button, and turns the view with its "
        "MouseLook");
    c.Field("walkSpeed", &CharacterController::walkSpeed);
    c.Field("jumpHeight", &CharacterController::jumpHeight);
    c.Field("camera", &CharacterController::camera);
    c.Field("stepHeight", &CharacterController::stepHeight);
    c.Field("gravity", &CharacterController::gravity);
    LookValue(c, "XSensitivity", &MouseLook::XSensitivity);
    LookValue(c, "YSensitivity", &MouseLook::YSensitivity);
    LookValue(c, "clampVerticalRotation", &MouseLook::clampVerticalRotation);
    LookValue(c, "MinimumX", &MouseLook::MinimumX);
    LookValue(c, "MaximumX", &MouseLook::MaximumX);
    LookValue(c, "smooth", &MouseLook::smooth);
    LookValue(c, "smoothTime", &MouseLook::smoothTime);
    LookValue(c, "lockCursor", &MouseLook::lockCursor);
}

// Every character controller carries a MouseLook; installed before the
// description below makes its first controller.
[[maybe_unused]] const bool kInstalled = [] {
    CharacterController::SetLookMaker(
        [] { return std::unique_ptr<CharacterLook>(new MouseLook()); });
    return true;
}();

[[maybe_unused]] const bool kRegistered =
    RegisterComponent<CharacterController>(CharacterController::kTypeName, &DescribeController);

}  // namespace
}  // namespace gloam::game
