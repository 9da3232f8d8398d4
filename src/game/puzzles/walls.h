#pragma once
// Walls broken with a tool in hand: the hammer knocks a brick wall out brick
// by brick, the axe a plank wall plank by plank; the last hit removes it.

#include "platform/animation.h"
#include "platform/audio.h"
#include "platform/physics.h"
#include "platform/script.h"

namespace gloam::game {

// What both walls share: one piece a hit while the tool is held, at most one
// hit between two zone stays.
class BreakableWall : public Script {
public:
    Ref<Animator> CanvasText;  // "Book" when the tool is not held
    Ref<GameObject> Canvas;
    Ref<ClipPlayer> Hand;  // the tool hand, swings on every hit
    Ref<GameObject> Hands;

    void OnZoneStay(Collider& other) override;
    void OnZoneExit(Collider& other) override;
    void OnButtonPress();

protected:
    virtual bool ToolHeld() const = 0;
    // The pieces in the order they go.
    virtual int PieceCount() const = 0;
    virtual const Ref<ClipPlayer>& Piece(int knockedOut) const = 0;
    virtual SoundSource& Audio() = 0;
    // The hit that takes the last piece and removes the wall.
    virtual void LastHit() = 0;
    void Remove();

    // A hit that takes a piece: none more until the next zone stay.
    void CountHit() {
        isPressed = true;
        ++knockedOut;
    }

private:
    friend struct WallsRegistration;
    int knockedOut = 0;      // pieces knocked out so far
    bool isPressed = false;  // a hit since the last zone stay
};

class BrickWall final : public BreakableWall {
public:
    Ref<ClipPlayer> Brick1, Brick2, Brick3, Brick4, Brick5;
    Ref<SoundSource> BrickAudio;

protected:
    bool ToolHeld() const override;
    int PieceCount() const override { return 5; }
    const Ref<ClipPlayer>& Piece(int knockedOut) const override;
    SoundSource& Audio() override { return *BrickAudio; }
    void LastHit() override;
};

class WoodWall final : public BreakableWall {
public:
    Ref<ClipPlayer> Wood1, Wood2, Wood3;
    Ref<SoundSource> WoodAudio;

protected:
    bool ToolHeld() const override;
    int PieceCount() const override { return 3; }
    const Ref<ClipPlayer>& Piece(int knockedOut) const override;
    SoundSource& Audio() override { return *WoodAudio; }
    void LastHit() override;
};

}  // namespace gloam::game
