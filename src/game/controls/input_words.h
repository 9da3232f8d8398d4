#pragma once
// Words on screen that name the input in use: "tap" on a touch screen, the
// key on a keyboard, the button on a gamepad.

#include <string>

#include "platform/script.h"

namespace gloam::game {

// On a text label (or an object whose child holds one): shows `touch`,
// `keys` or `pad` as the player's input changes.
class InputWords : public Script {
public:
    std::string touch;
    std::string keys;
    std::string pad;

    void OnEnable() override;
    void OnFrame() override;

private:
    void Show();
    int shown_ = -1;  // the input whose words are on screen
};

}  // namespace gloam::game
