#pragma once
// An object's place in the world, worked out once up the parent chain for
// callers that need its position, rotation and scale together.

#include "platform/math.h"
#include "platform/scene.h"

namespace gloam {

struct WorldPlace {
    Vec3 pos{};
    Quat rot{};
    Vec3 scale{1, 1, 1};
};

// The identity for null.
WorldPlace WorldPlaceOf(const GameObject* o);

}  // namespace gloam
