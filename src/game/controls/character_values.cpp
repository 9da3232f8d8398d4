// The look every character controller carries, and the look values level
// data sets on the controller (fields of `character_controller`).
#include "game/controls/mouse_look.h"
#include "platform/character.h"

namespace gloam::game {
namespace {

void DescribeLook(LookBuilder<MouseLook>& c) {
    c.Value("XSensitivity", &MouseLook::XSensitivity);
    c.Value("YSensitivity", &MouseLook::YSensitivity);
    c.Value("clampVerticalRotation", &MouseLook::clampVerticalRotation);
    c.Value("MinimumX", &MouseLook::MinimumX);
    c.Value("MaximumX", &MouseLook::MaximumX);
    c.Value("smooth", &MouseLook::smooth);
    c.Value("smoothTime", &MouseLook::smoothTime);
    c.Value("lockCursor", &MouseLook::lockCursor);
}

[[maybe_unused]] const bool kRegistered = RegisterCharacterLook<MouseLook>(&DescribeLook);

}  // namespace
}  // namespace gloam::game
