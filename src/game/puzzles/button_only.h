#pragma once
// Scripts with press handlers and no zone: their handlers are bound to
// buttons on other scripts' panels, alone or beside another handler.

#include "platform/animation.h"
#include "platform/audio.h"
#include "platform/script.h"

namespace gloam::game {

// Puts items in the hand with no pickup of their own (a wardrobe's contents).
class AxeWardrobe : public Script {
public:
    void OnCreate() override;
    void OnButtonPressAxe();
    void OnButtonPressBook();
    void OnButtonPressKey();
    void OnButtonPressHammer();
    void OnButtonPressKeyEye();
};

// A ghost scare behind a wardrobe door.
class Wardrobe : public Script {
public:
    Ref<ClipPlayer> ghost;
    Ref<SoundSource> GhostAudio;
    Ref<SoundClip> ghostsound;

    void OnButtonPress();
};

// Shows a message.
class Command : public Script {
public:
    Ref<Animator> SomeText;

    void OnButtonPress();
};

}  // namespace gloam::game
