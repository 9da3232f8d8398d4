#include "game/puzzles/camera_shake.h"

#include "platform/input.h"
#include "platform/math.h"
#include "platform/registry.h"
#include "platform/time.h"

namespace gloam::game {
namespace {

// Runs on the starter's script, so the camera may be destroyed while it
// shakes: it is held by checked reference, never by pointer.
Sequence ShakeSteps(Ref<CameraShake> shaker, float duration1, float duration2, float magnitude) {
    Ref<GameObject> shaken(shaker->Object());
    const Vec3 o = shaken->LocalPosition();
    float elapsed = 0;
    Rumble(0.8f, duration1);
    // Jolts set x and y outright about the parent's origin; only z keeps its place.
    while (elapsed < duration1) {
        float dx = RandomRange(-0.45f, 0.45f);
        float dy = RandomRange(-0.7f, 0.7f);
        shaken->SetLocalPosition({dx * magnitude, dy * magnitude, o.z});
        elapsed += FrameDuration();
        co_await WaitFrame();
    }
    // Elapsed runs on from the strong phase: duration2 is when the shake ends.
    while (elapsed < duration2) {
        float dx = RandomRange(-0.05f, 0.05f);
        float dy = RandomRange(-0.2f, 0.2f);
        shaken->SetLocalPosition({dx * magnitude, dy * magnitude, o.z});
        elapsed += FrameDuration();
        co_await WaitFrame();
    }
    shaken->SetLocalPosition(o);
}

}  // namespace

Sequence CameraShake::Shake(float duration1, float duration2, float magnitude) {
    return ShakeSteps(Ref<CameraShake>(this), duration1, duration2, magnitude);
}

GLOAM_SCRIPT(CameraShake) {}

}  // namespace gloam::game
