#pragma once
// Every class-wide value of the game: the player's inventory and the
// puzzles' progress. They start false or 0 when the application starts and
// live for the whole run; loading a level does not reset them. Each owner
// class inherits its struct, so the values read as TakeKey::Key and so on.

#include "platform/math.h"

namespace gloam::game {

// Held items.
struct TakeKeyShared {
    static inline bool Key = false;
};  // an ordinary door key
struct TakeKeyEyeShared {
    static inline bool Key = false;
};  // the key of the eye doors
struct TakeBookShared {
    static inline bool Key = false;
};  // a book
struct TakeAxeShared {
    static inline bool Axe = false;
};
struct TakeHammerShared {
    static inline bool Hammer = false;
};
// The item the bookshelves and the Usa door accept: a book or the chest key.
struct UnlockLevel3Shared {
    static inline bool Cheie = false;
};

// Counters.
struct TakeEyeShared {
    static inline int Eye = 0;
};  // eyes carried for Dog
struct TakeEyeHandShared {
    static inline int Eye = 0;
};  // eyes carried for DogHand
struct DogShared {
    static inline int Eyes = 0;
};  // eyes given to Dog
struct DogHandShared {
    static inline int Eyes = 0;
};  // eyes given to DogHand
struct ChestFullShared {
    static inline int Open = 0;
};  // 0 closed, 1 open with key, 2 key taken
struct LeverShared {
protected:
    static inline int LeverCount = 0;  // pulls so far, shared by every lever
    friend struct SharedFlagsAccess;
};

// Used-once flags: true once used, which keeps the panel hidden.
struct BookShelfStatueShared {
    static inline bool isPressed = false;
};
struct LVL5BookshelfShared {
    static inline bool isPressed = false;
};
struct BookshelfanimShared {
    static inline bool isPressed = false;
};
struct LeverStatueShared {
    static inline bool isPressed = false;
};
struct UnlockLevel1Shared {
    static inline bool isPressed = false;
};
struct DoorLVL11Shared {
    static inline bool isPressed = false;
};
struct DoorTeleportShared {
    static inline bool isPressed = false;
};

// Other class-wide values.
struct BookshelfOpenShared {
    static inline bool isPressed = false;
};  // never read
struct GhostTriggerShared {
    static inline bool active = false;
};  // never read
struct JoystickShared {
    static inline Vec3 m_StartPos{};
};  // the stick's centre

// Reads and writes the values that their owner keeps private (tests, tools).
struct SharedFlagsAccess {
    static int& LeverCount() { return LeverShared::LeverCount; }
};

// Puts every value above back to its start, as a fresh run has them (tests
// run many games in one process). A value added above is reset here too.
inline void ResetSharedFlags() {
    TakeKeyShared::Key = false;
    TakeKeyEyeShared::Key = false;
    TakeBookShared::Key = false;
    TakeAxeShared::Axe = false;
    TakeHammerShared::Hammer = false;
    UnlockLevel3Shared::Cheie = false;
    TakeEyeShared::Eye = 0;
    TakeEyeHandShared::Eye = 0;
    DogShared::Eyes = 0;
    DogHandShared::Eyes = 0;
    ChestFullShared::Open = 0;
    SharedFlagsAccess::LeverCount() = 0;
    BookShelfStatueShared::isPressed = false;
    LVL5BookshelfShared::isPressed = false;
    BookshelfanimShared::isPressed = false;
    LeverStatueShared::isPressed = false;
    UnlockLevel1Shared::isPressed = false;
    DoorLVL11Shared::isPressed = false;
    DoorTeleportShared::isPressed = false;
    BookshelfOpenShared::isPressed = false;
    GhostTriggerShared::active = false;
    JoystickShared::m_StartPos = {};
}

}  // namespace gloam::game
