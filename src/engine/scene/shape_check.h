#pragma once
// Colliders and zones whose sizes, times the scales of their object and its
// parents, leave Bullet no sound shape: zero, negative zero, a denormal, NaN
// or infinity. Reported at the value that makes them so.

#include <vector>

#include "engine/scene/plan.h"

namespace gloam {

void CheckShapes(const ScenePlan& plan, std::vector<SceneProblem>& out);

}  // namespace gloam
