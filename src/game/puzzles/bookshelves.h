#pragma once
// Bookshelves: the statue portal that carries the player away, two that
// swing open for the book, and one that needs no item.

#include "game/puzzles/camera_shake.h"
#include "game/state/shared_flags.h"
#include "platform/animation.h"
#include "platform/audio.h"
#include "platform/physics.h"
#include "platform/script.h"

namespace gloam::game {

class BookShelfStatue : public Script, public BookShelfStatueShared {
public:
    Ref<GameObject> canvas;
    Ref<Animator> CanvasBook;  // "Book" when the item is not held
    Ref<ClipPlayer> Statue;
    Ref<ClipPlayer> Bookshelf;
    Ref<GameObject> HandBook;  // the hand holding the book
    Ref<GameObject> Hand;      // the player's hand, carried by the camera meanwhile
    Ref<GameObject> Book;
    Ref<GameObject> Player;
    Ref<CameraShake> cameraShake;  // on the view camera
    Ref<SoundSource> StatueAudio;

    void OnCreate() override;
    void OnZoneStay(Collider& other) override;
    void OnZoneExit(Collider& other) override;
    void PortalButtonPressed();

private:
    Sequence Portal();
};

// The two shelves that swing open for the book.
class BookDoorShelf : public Script {
public:
    Ref<GameObject> canvas;
    Ref<ClipPlayer> Door;
    Ref<ClipPlayer> Maner;
    Ref<GameObject> Hand;  // the hand holding the book
    Ref<GameObject> Book;
    Ref<Animator> CanvasBook;
    Ref<SoundSource> DoorSound;

    void OnZoneExit(Collider& other) override;
    virtual void PortalButtonPressed() = 0;

protected:
    // Puts the held book on the shelf and swings it open; false refuses.
    bool OpenWithBook();
};

// Opens once and goes; an item held when it appears is dropped.
class BookshelfOpen final : public BookDoorShelf, public BookshelfOpenShared {
public:
    void OnCreate() override;
    void OnZoneStay(Collider& other) override;
    void PortalButtonPressed() override;
};

class LVL5Bookshelf final : public BookDoorShelf, public LVL5BookshelfShared {
public:
    void OnCreate() override;
    void OnZoneStay(Collider& other) override;
    void PortalButtonPressed() override;
};

class Bookshelfanim : public Script, public BookshelfanimShared {
public:
    Ref<GameObject> canvas;
    Ref<ClipPlayer> Door;
    Ref<ClipPlayer> Maner;
    Ref<SoundSource> LeverSound;
    Ref<SoundClip> Book;  // played once after LeverSound's own sound
    Ref<GameObject> Hint;

    void OnCreate() override;
    void OnZoneStay(Collider& other) override;
    void OnZoneExit(Collider& other) override;
    void PortalButtonPressed();
};

}  // namespace gloam::game
