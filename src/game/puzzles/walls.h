#pragma once
// Walls broken with a tool in hand: the hammer knocks a brick wall out brick
// by brick, the axe a plank wall plank by plank; the last hit removes it.

#include "platform/animation.h"
#include "platform/audio.h"
#include "platform/physics.h"
#include "platform/script.h"

namespace gloam::game {

class BrickWall : public Script {
public:
    Ref<Animator> CanvasText;  // "Book" when the hammer is not held
    Ref<GameObject> Canvas;
    Ref<ClipPlayer> Brick1, Brick2, Brick3, Brick4, Brick5;
    Ref<ClipPlayer> Hand;  // the hammer hand, swings on every hit
    Ref<GameObject> Hands;
    Ref<SoundSource> BrickAudio;

    void OnZoneStay(Collider& other) override;
    void OnZoneExit(Collider& other) override;
    void OnButtonPress();

private:
    friend struct WallsRegistration;
    const Ref<ClipPlayer>& Piece(int knockedOut) const;
    int Brick = 0;           // bricks knocked out so far
    bool isPressed = false;  // a hit since the last zone stay
};

class WoodWall : public Script {
public:
    Ref<Animator> CanvasText;  // "Book" when the axe is not held
    Ref<GameObject> Canvas;
    Ref<ClipPlayer> Wood1, Wood2, Wood3;
    Ref<ClipPlayer> Hand;  // the axe hand, swings on every hit
    Ref<GameObject> Hands;
    Ref<SoundSource> WoodAudio;

    void OnZoneStay(Collider& other) override;
    void OnZoneExit(Collider& other) override;
    void OnButtonPress();

private:
    friend struct WallsRegistration;
    const Ref<ClipPlayer>& Piece(int knockedOut) const;
    int Wood = 0;            // planks knocked out so far
    bool isPressed = false;  // a hit since the last zone stay
};

}  // namespace gloam::game
