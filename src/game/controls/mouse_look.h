#pragma once
// The look settings and state that the first-person character controller
// holds: turns the body about the vertical axis and the camera about its
// horizontal axis from LookAxis, and locks or frees the mouse cursor.

#include "platform/character.h"
#include "platform/math.h"
#include "platform/scene.h"

namespace gloam::game {

class MouseLook : public CharacterLook {
public:
    float XSensitivity = 2.0f;  // degrees of turn per pixel of finger travel
    float YSensitivity = 2.0f;  // degrees of pitch per pixel
    bool clampVerticalRotation = true;
    float MinimumX = -90.0f;
    float MaximumX = 90.0f;
    bool smooth = false;
    float smoothTime = 5.0f;  // fraction per second of the way to the targets
    bool lockCursor = true;
    Quat m_CharacterTargetRot;
    Quat m_CameraTargetRot;
    bool m_cursorIsLocked = true;
    Vec2 LookAxis{};  // pixels the finger moved since the last frame

    void Init(GameObject& character, GameObject& camera) override;
    void LookRotation(GameObject& character, GameObject& camera) override;
    void UpdateCursorLock() override;
    void SetCursorLock(bool value);

private:
    void InternalLockUpdate();
    Quat ClampRotationAroundXAxis(Quat q) const;
};

// The MouseLook of a character controller.
MouseLook& MouseLookOf(CharacterController& controller);

}  // namespace gloam::game
