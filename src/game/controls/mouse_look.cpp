#include "game/controls/mouse_look.h"

#include <cmath>
#include <memory>

#include "platform/input.h"
#include "platform/time.h"

namespace gloam::game {
MouseLook& MouseLookOf(CharacterController& controller) {
    return *static_cast<MouseLook*>(controller.Look());
}

void MouseLook::Init(GameObject& character, GameObject& camera) {
    m_CharacterTargetRot = character.LocalRotation();
    m_CameraTargetRot = camera.LocalRotation();
}

void MouseLook::LookRotation(GameObject& character, GameObject& camera) {
    float yRot = LookAxis.x * XSensitivity;
    float xRot = LookAxis.y * YSensitivity;
    // Cameras look along their local +z: a positive angle about y turns right,
    // a positive angle about x pitches the view down.
    m_CharacterTargetRot = m_CharacterTargetRot * Quat::AngleAxis(yRot, {0, 1, 0});
    m_CameraTargetRot = m_CameraTargetRot * Quat::AngleAxis(-xRot, {1, 0, 0});
    if (clampVerticalRotation) m_CameraTargetRot = ClampRotationAroundXAxis(m_CameraTargetRot);
    // The clamp leaves w at 1; rotations are applied as unit quaternions.
    Quat characterRot = m_CharacterTargetRot.Normalized();
    Quat cameraRot = m_CameraTargetRot.Normalized();
    if (smooth) {
        // At smoothTime 5 and a frame of 0.02 seconds, t is 0.1: a tenth of the remaining way.
        float t = Clamp01(smoothTime * FrameDuration());
        character.SetLocalRotation(Slerp(character.LocalRotation(), characterRot, t));
        camera.SetLocalRotation(Slerp(camera.LocalRotation(), cameraRot, t));
    } else {
        character.SetLocalRotation(characterRot);
        camera.SetLocalRotation(cameraRot);
    }
    if (lockCursor) InternalLockUpdate();
}

void MouseLook::UpdateCursorLock() {
    if (lockCursor) InternalLockUpdate();
}

void MouseLook::SetCursorLock(bool value) {
    lockCursor = value;
    // Freeing acts at once because a false lockCursor keeps InternalLockUpdate from running;
    // locking waits for its next call.
    if (!value) {
        SetCursorLocked(false);
        SetCursorVisible(true);
    }
}

void MouseLook::InternalLockUpdate() {
    // The back key lets the cursor go; a keyboard's Escape pauses instead, and
    // the pause panel frees the cursor only while it is shown.
    if (KeyReleased(Key::Back))
        m_cursorIsLocked = false;
    else if (MouseButtonReleased(0))
        m_cursorIsLocked = true;
    SetCursorLocked(m_cursorIsLocked);
    SetCursorVisible(!m_cursorIsLocked);
}

Quat MouseLook::ClampRotationAroundXAxis(Quat q) const {
    // For a pure pitch, dividing by w leaves the tangent of half the angle in x. A pitch of 100
    // degrees gives 1.19, reads back as 100, is clamped to 90 and returns as tan(45 degrees) = 1.
    q.x /= q.w;
    q.y /= q.w;
    q.z /= q.w;
    q.w = 1.0f;
    float angleX = 114.59156f * std::atan(q.x);
    angleX = Clamp(angleX, MinimumX, MaximumX);
    q.x = std::tan(0.0087266462f * angleX);
    return q;
}

}  // namespace gloam::game
