#pragma once
// Shakes the object it sits on (the view camera) with random jolts, strong
// first and gentle after, then puts it back where it was.

#include "platform/script.h"

namespace gloam::game {

class CameraShake : public Script {
public:
    // The shake, not yet started: the caller starts it on its own script, so
    // it belongs to the caller. Strong jolts while less than duration1 seconds
    // have passed, gentle ones until duration2 seconds from the start.
    Sequence Shake(float duration1, float duration2, float magnitude);
};

}  // namespace gloam::game
