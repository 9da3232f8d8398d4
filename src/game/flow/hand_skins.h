#pragma once
// The five hand skins: "Hand" 0 to 4 stands for Image1..Image5 in the
// chooser and Hand1..Hand5 in a level.

#include "platform/script.h"

namespace gloam::game {

// The chooser panel of the main menu.
class Hands : public Script {
public:
    Ref<GameObject> Canvas1;
    Ref<GameObject> Canvas2;
    Ref<GameObject> HandCanvas;
    Ref<GameObject> Image1;
    Ref<GameObject> Image2;
    Ref<GameObject> Image3;
    Ref<GameObject> Image4;
    Ref<GameObject> Image5;

    void OnCreate() override;
    void OnButtonPressHand();      // open the chooser
    void OnButtonPressHandBack();  // close it by reloading the menu
    void OnButtonPressImage1();
    void OnButtonPressImage2();
    void OnButtonPressImage3();
    void OnButtonPressImage4();
    void OnButtonPressImage5();

private:
    void Choose(int value);
    void Mark(int value);
};

// Shows the stored skin in the player's view.
class HandSelector : public Script {
public:
    Ref<GameObject> Hand1;
    Ref<GameObject> Hand2;
    Ref<GameObject> Hand3;
    Ref<GameObject> Hand4;
    Ref<GameObject> Hand5;

    void OnCreate() override;
};

}  // namespace gloam::game
