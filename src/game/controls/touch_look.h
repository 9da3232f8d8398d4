#pragma once
// The look half of the controls: a touch field that measures the finger's
// travel each frame, the script that hands it to the character's MouseLook,
// and a press-and-hold button.

#include "platform/script.h"
#include "platform/ui.h"

namespace gloam::game {

class FixedTouchField : public Script {
public:
    Vec2 TouchDist{};   // pixels moved since the previous frame
    Vec2 PointerOld{};  // position at the previous frame
    int PointerId = 0;  // the pointer that went down here: fingers 0 and up, mouse negative
    bool Pressed = false;

    void OnPointerDown(const PointerEvent& e) override;
    void OnPointerUp(const PointerEvent& e) override;
    void OnFrame() override;
};

// On the player: copies the touch field's travel into the look of the
// character controller on the same object.
class TouchScript : public Script {
public:
    Ref<FixedTouchField> TouchField;

    void OnFrame() override;
};

class FixedButton : public Script {
public:
    bool Pressed = false;  // a pointer is held down on it

    void OnPointerDown(const PointerEvent& e) override;
    void OnPointerUp(const PointerEvent& e) override;
};

}  // namespace gloam::game
