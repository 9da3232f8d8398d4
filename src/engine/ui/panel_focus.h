#pragma once
// The keyboard's and gamepad's way through a panel: the arrows and the d-pad
// move a focus between the panel's buttons and sliders, Enter, Space and the
// south button press the focused button, and left and right move a focused
// slider. The focus wears a mark (UiElement::focused) unless touch is the
// input in use; it follows the mouse when the mouse points at an item.

#include "platform/input.h"
#include "platform/ref.h"

namespace gloam {

class Button;
class GameObject;
class World;

class PanelFocus {
public:
    explicit PanelFocus(World& world) : world_(world) {}
    // The focused item of the top-most panel, or null.
    GameObject* Focused() const;
    Button* FocusedButton() const;
    // To the nearest item in that direction (screen pixels, y up), round to
    // the far side when there is none.
    void Move(int dx, int dy);
    // Presses the focused button; false with none.
    bool Press();
    // The gamepad's south button: the focused button, or with no panel shown
    // the prompt on screen.
    void PressSouth();
    // A key given to a panel: true when the panel took it, so that it walks
    // and presses nothing else.
    bool TakeKey(Key k);
    // Once a frame: keeps the focus on an item of the top-most panel (the
    // first when it opens) and its mark where the focus is.
    void Refresh();

private:
    void Switch(GameObject* panel);  // the top-most panel changed
    void Mark();

    World& world_;
    Ref<GameObject> focus_;
    Ref<GameObject> marked_;
    Ref<GameObject> panel_;  // the panel the focus was last in
    Ref<GameObject> back_;   // the one before it, and where its focus was
    Ref<GameObject> backFocus_;
    Ref<GameObject> lastHover_;  // what the mouse pointed at last, to follow its changes
    Ref<GameObject> lastSlide_;
    static constexpr int kSettleFrames = 3;
    int settle_ = 0;  // frames since a panel opened in which the cursor's place is ignored
};

}  // namespace gloam
