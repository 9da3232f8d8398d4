#pragma once
// A carpet that reveals the key lying under it when lifted.

#include "platform/animation.h"
#include "platform/audio.h"
#include "platform/physics.h"
#include "platform/script.h"

namespace gloam::game {

class Carpet : public Script {
public:
    Ref<ClipPlayer> CarpetAnim;
    Ref<GameObject> Canvas;
    Ref<GameObject> Key;  // inactive until revealed
    Ref<SoundSource> Sound;
    Ref<GameObject> Hint;

    void OnZoneEnter(Collider& other) override;
    void OnZoneExit(Collider& other) override;
    void OnButtonPress();
};

}  // namespace gloam::game
